#pragma once
// A 2D affine transform as a 3x3 matrix acting on column vectors (x, y, 1):
// p' = M p. The last row is (0, 0, 1) for every matrix made here.

#include "platform/ge/point2d.h"
#include "platform/ge/tol.h"
#include "platform/ge/vector2d.h"

class AcGeMatrix2d {
 public:
  double entry[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  constexpr AcGeMatrix2d() = default;
  static const AcGeMatrix2d kIdentity;

  constexpr double operator()(int row, int col) const { return entry[row][col]; }
  constexpr double& operator()(int row, int col) { return entry[row][col]; }

  AcGeMatrix2d& setToIdentity();
  AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
  // Counter-clockwise by angle about center.
  AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  AcGeMatrix2d& setToScaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  // Mirror in the line through point along dir.
  AcGeMatrix2d& setToMirroring(const AcGePoint2d& point, const AcGeVector2d& dir);
  // The transform that takes the system (fromOrigin, fromE0, fromE1) onto
  // (toOrigin, toE0, toE1): fromOrigin + a fromE0 + b fromE1 goes to
  // toOrigin + a toE0 + b toE1. Singular from-axes give the identity.
  AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                   const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                   const AcGeVector2d& toE0, const AcGeVector2d& toE1);
  // The transform whose columns are e0, e1 and origin.
  AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1);
  void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const;

  AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
  AcGeMatrix2d& operator*=(const AcGeMatrix2d& m) { return *this = *this * m; }
  AcGeMatrix2d& preMultBy(const AcGeMatrix2d& left) { return *this = left * *this; }
  AcGeMatrix2d& postMultBy(const AcGeMatrix2d& right) { return *this = *this * right; }

  double det() const;
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // The inverse; a singular matrix stays as it is (invert) or gives the identity (inverse).
  AcGeMatrix2d inverse() const;
  AcGeMatrix2d& invert();
  AcGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }
  bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;

  static AcGeMatrix2d translation(const AcGeVector2d& v) { return AcGeMatrix2d().setToTranslation(v); }
  static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin) {
    return AcGeMatrix2d().setToRotation(angle, center);
  }
  static AcGeMatrix2d scaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin) {
    return AcGeMatrix2d().setToScaling(scale, center);
  }
  static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                    const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                    const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
    return AcGeMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
  }
};

inline constexpr AcGeMatrix2d AcGeMatrix2d::kIdentity{};

inline AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p) {
  return {m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2],
          m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2]};
}
inline AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v) {
  return {m.entry[0][0] * v.x + m.entry[0][1] * v.y, m.entry[1][0] * v.x + m.entry[1][1] * v.y};
}
