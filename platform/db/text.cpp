/*
 * Holds a line of text whose rotation is measured in the frame that Ocs builds from its unit
 * normal, so the angle has a meaning only together with that normal. Setters refuse unusable
 * values before they ask for write access, which leaves the text unchanged on failure. transformBy
 * turns rotation and normal into a baseline and an up direction, transforms those, and reads the
 * normal, height and rotation back from the result.
 */
#include "platform/db/text.h"

#include <cmath>

#include "platform/db/curve_math.h"
#include "platform/ge/plane.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbText, AcDbEntity)

AcDbText::AcDbText(const AcGePoint3d& position, const wchar_t* text, double height, double rotation)
    : m_position(position), m_height(height), m_rotation(NormalizeAngle(rotation)), m_text(text ? text : L"") {}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
  if (!IsFinite(position)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
  if (!(height > 0.0) || !std::isfinite(height)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_height = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setRotation(double rotation) {
  if (!std::isfinite(rotation)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_rotation = NormalizeAngle(rotation);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
  if (!IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The rotation is left as it is, so the same angle now counts from the x axis of the new
  // normal's frame.
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setTextString(const wchar_t* text) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Null becomes an empty string, because a std::wstring cannot be assigned from a null pointer.
  m_text = text ? text : L"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
  const Frame f = Ocs(m_normal);
  const AcGeVector3d along = f.x * std::cos(m_rotation) + f.y * std::sin(m_rotation);
  const AcGeVector3d up = m_normal.crossProduct(along);
  const AcGeVector3d a = xform * along, u = xform * up;
  // The length of n is the area spanned by the two images, so dividing it by the baseline's length
  // leaves the height across the baseline. For unrotated text scaled by 2 in x and 3 in y, that is
  // 6 / 2 = 3. A zero n means the text is flattened to a line.
  const AcGeVector3d n = a.crossProduct(u);
  if (a.isZeroLength() || n.isZeroLength()) return Acad::eDegenerateGeometry;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = xform * m_position;
  m_normal = n.normal();
  // The height is the up direction's share across the new baseline.
  m_height *= n.length() / a.length();
  // m_normal must already hold the new normal here, since the angle is measured in its frame.
  m_rotation = AngleInFrame(Ocs(m_normal), a);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
