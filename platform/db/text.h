#pragma once
// A single line of text: position, height, rotation about its normal, and
// the string. It is not made of curves here: explode does not apply.

#include <string>

#include "platform/db/entity.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class AcDbText : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(AcDbText)
  AcDbText() = default;
  AcDbText(const AcGePoint3d& position, const wchar_t* text, double height = 1.0, double rotation = 0.0);

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  double height() const { return m_height; }
  Acad::ErrorStatus setHeight(double height);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double rotation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  const wchar_t* textString() const { return m_text.c_str(); }
  Acad::ErrorStatus setTextString(const wchar_t* text);

  // Any transform: the height follows the text's up direction.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDbText(const AcDbText&) = default;

 private:
  AcGePoint3d m_position;
  double m_height = 1.0;
  double m_rotation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  std::wstring m_text;
};
