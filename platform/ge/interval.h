#pragma once
// A closed parameter interval [lower, upper] with a tolerance: a value within
// the tolerance outside a bound still counts as inside.

class AcGeInterval {
 public:
  static constexpr double kDefaultTolerance = 1e-12;

  constexpr explicit AcGeInterval(double tol = kDefaultTolerance) : m_tol(tol) {}
  constexpr AcGeInterval(double lower, double upper, double tol = kDefaultTolerance)
      : m_lower(lower), m_upper(upper), m_tol(tol) {}

  // Bounds are taken as given; a lower bound above the upper makes an empty interval.
  constexpr AcGeInterval& set(double lower, double upper) { m_lower = lower; m_upper = upper; return *this; }
  constexpr void getBounds(double& lower, double& upper) const { lower = m_lower; upper = m_upper; }
  constexpr double lowerBound() const { return m_lower; }
  constexpr double upperBound() const { return m_upper; }
  constexpr double length() const { return m_upper - m_lower; }
  constexpr double element() const { return (m_lower + m_upper) * 0.5; }
  constexpr double tolerance() const { return m_tol; }
  constexpr AcGeInterval& setTolerance(double tol) { m_tol = tol; return *this; }

  // lower - tol <= value <= upper + tol; false for NaN.
  constexpr bool contains(double value) const { return value >= m_lower - m_tol && value <= m_upper + m_tol; }
  constexpr bool isEqualTo(const AcGeInterval& o) const {
    const double t = m_tol > o.m_tol ? m_tol : o.m_tol;
    const double dl = m_lower - o.m_lower, du = m_upper - o.m_upper;
    return dl <= t && -dl <= t && du <= t && -du <= t;
  }

 private:
  double m_lower = 0.0;
  double m_upper = 0.0;
  double m_tol = kDefaultTolerance;
};
