#pragma once
// Scale factors along x, y and z (of a block reference, for example).

#include <cmath>

#include "platform/ge/tol.h"

class AcGeScale3d {
 public:
  double sx = 1.0;
  double sy = 1.0;
  double sz = 1.0;

  constexpr AcGeScale3d() = default;
  constexpr explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  static const AcGeScale3d kIdentity;

  constexpr AcGeScale3d& set(double x, double y, double z) { sx = x; sy = y; sz = z; return *this; }
  constexpr double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  constexpr double& operator[](int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

  // The three factors have one magnitude (within equalPoint, relative to
  // factors above 1): the transform keeps shapes, circles stay circles. A
  // mirror (a negative factor) keeps shapes too and counts as proportional.
  bool isProportional(const AcGeTol& tol = AcGeContext::gTol) const {
    const double ax = std::fabs(sx), ay = std::fabs(sy), az = std::fabs(sz);
    const double big = std::fmax(1.0, std::fmax(ax, std::fmax(ay, az)));
    const double t = tol.equalPoint() * big;
    return std::fabs(ax - ay) <= t && std::fabs(ax - az) <= t && std::fabs(ay - az) <= t;
  }

  constexpr bool operator==(const AcGeScale3d& o) const { return sx == o.sx && sy == o.sy && sz == o.sz; }
};

inline constexpr AcGeScale3d AcGeScale3d::kIdentity{1.0, 1.0, 1.0};
