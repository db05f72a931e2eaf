#pragma once
// Geometric tolerance.
//
// equalPoint: two points are one point when their distance is at most this;
// a curve passes through a point when the point is this close to it.
// equalVector: two directions are one when their unit vectors differ by at
// most this (about the angle between them, in radians, for small angles);
// two vectors are perpendicular when the cosine of their angle is at most
// this; a vector is of zero length when it is no longer than this.
//
// Defaults: equalPoint 1e-10 lies well above the rounding of coordinates up to
// about 1e5 (a few 1e-11), so one point computed two ways compares equal, and
// well below any distance a drawing means. equalVector 1e-12 lets only
// directions that differ by computation noise count as one.

class AcGeTol {
 public:
  constexpr AcGeTol() = default;
  constexpr AcGeTol(double equalPoint, double equalVector) : m_point(equalPoint), m_vector(equalVector) {}

  constexpr double equalPoint() const { return m_point; }
  constexpr double equalVector() const { return m_vector; }
  constexpr void setEqualPoint(double v) { m_point = v; }
  constexpr void setEqualVector(double v) { m_vector = v; }

 private:
  double m_point = 1e-10;
  double m_vector = 1e-12;
};

// The process-wide default tolerance. The engine takes copies and never writes
// it. Constant-initialised, so copies made during static initialisation of
// other modules already see the defaults.
struct AcGeContext {
  static AcGeTol gTol;
};
