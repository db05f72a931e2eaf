/*
 * Turns raw input into a plane with a unit normal and compares planes. Both set overloads
 * normalise up front, because the distance and coordinate-system code uses m_normal as it stands.
 * Input that fixes no normal gets a substitute and raises m_degenerate, which the queries here do
 * not consult.
 */
#include "platform/ge/plane.h"

#include <cmath>

#include "platform/ge/matrix3d.h"

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  m_origin = origin;
  const double len = normal.length();
  // The negated test also catches a NaN length, which would pass len <= 0.0 unnoticed.
  m_degenerate = !(len > 0.0) || !std::isfinite(len);
  m_normal = m_degenerate ? AcGeVector3d::kZAxis : normal / len;
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) {
  m_origin = p1;
  const AcGeVector3d a = p2 - p1, b = p3 - p1;
  const AcGeVector3d n = a.crossProduct(b);
  const double len = n.length();
  // Collinear when the sine of the angle at p1 is at the level of rounding.
  if (len > 1e-14 * a.length() * b.length() && std::isfinite(len)) {
    m_normal = n / len;
    m_degenerate = false;
    return *this;
  }
  m_degenerate = true;
  // The longest of the three sides carries the line.
  AcGeVector3d d = a.lengthSqrd() >= b.lengthSqrd() ? a : b;
  const AcGeVector3d c = p3 - p2;
  if (c.lengthSqrd() > d.lengthSqrd()) d = c;
  const double dl = d.length();
  if (!(dl > 0.0) || !std::isfinite(dl)) {
    m_normal = AcGeVector3d::kZAxis;
    return *this;
  }
  d /= dl;
  // The plane through the line holding the horizontal direction across it.
  AcGeVector3d h = d.crossProduct(AcGeVector3d::kZAxis.crossProduct(d));
  // As d is a unit vector, hl is the length of its horizontal part, near zero for a vertical line.
  const double hl = h.length();
  if (!(hl > 1e-12)) {
    m_normal = AcGeVector3d::kYAxis;  // the line runs along Z
    return *this;
  }
  h /= hl;
  if (h.z < 0.0) h.negate();
  m_normal = h;
  return *this;
}

void AcGePlane::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
  AcGeVector3d n;
  arbitraryAxes(m_normal, axis1, axis2, n);
  origin = m_origin;
}

double AcGePlane::distanceTo(const AcGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }

bool AcGePlane::isCoplanarTo(const AcGePlane& other, const AcGeTol& tol) const {
  // Origins are tested both ways, since with slightly tilted normals one distance can pass while
  // the other fails.
  return m_normal.isParallelTo(other.m_normal, tol) && isOn(other.m_origin, tol) && other.isOn(m_origin, tol);
}

bool AcGePlane::isEqualTo(const AcGePlane& other, const AcGeTol& tol) const {
  return m_origin.isEqualTo(other.m_origin, tol) && m_normal.isEqualTo(other.m_normal, tol);
}

AcGePlane& AcGePlane::reverseNormal() {
  m_normal.negate();
  return *this;
}
