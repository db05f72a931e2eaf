/*
 * Rotation turns the offset from the center and adds it back, so the center itself stays in place.
 */
#include "platform/ge/point2d.h"

#include "platform/ge/matrix2d.h"

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m) { return *this = m * *this; }

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& center) {
  return *this = center + (*this - center).rotateBy(angle);
}

AcGePoint2d& AcGePoint2d::rotateBy(double angle) { return rotateBy(angle, AcGePoint2d()); }
