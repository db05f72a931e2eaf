/*
 * Normalises a line's direction and projects points onto it, with a zero direction marking a line
 * that is just a point.
 */
#include "platform/ge/line3d.h"

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& dir) {
  m_point = point;
  const double len = dir.length();
  m_dir = (len > 0.0 && std::isfinite(len)) ? dir / len : AcGeVector3d();
  return *this;
}

AcGePoint3d AcGeLine3d::closestPointTo(const AcGePoint3d& p) const {
  if (isDegenerate()) return m_point;
  // The dot product is the distance along the line because m_dir has unit length.
  return m_point + m_dir * (p - m_point).dotProduct(m_dir);
}

bool AcGeLine3d::isColinearTo(const AcGeLine3d& other, const AcGeTol& tol) const {
  if (other.isDegenerate()) return isOn(other.m_point, tol);
  if (isDegenerate()) return false;
  return m_dir.isParallelTo(other.m_dir, tol) && isOn(other.m_point, tol);
}
