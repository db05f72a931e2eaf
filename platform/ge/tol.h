#pragma once
// Geometric tolerance: two points are equal within equalPoint, two vectors
// within equalVector.

class AcGeTol {
 public:
  AcGeTol() = default;
  AcGeTol(double equalPoint, double equalVector) : m_point(equalPoint), m_vector(equalVector) {}

  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double v) { m_point = v; }
  void setEqualVector(double v) { m_vector = v; }

 private:
  // Defaults: distances below 1e-10 drawing units are one point, directions
  // within 1e-12 radians-ish (a unit-vector difference) are one direction.
  double m_point = 1e-10;
  double m_vector = 1e-12;
};

// The process-wide default tolerance. The engine takes copies and never writes it.
struct AcGeContext {
  static AcGeTol gTol;
};
