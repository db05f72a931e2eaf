#pragma once
// The knot vector of a NURBS curve: non-decreasing parameter values, with a
// tolerance under which two knots count as one (for multiplicities and look-ups).

#include <cstddef>
#include <initializer_list>
#include <vector>

class AcGeKnotVector {
 public:
  static constexpr double kDefaultTolerance = 1e-9;

  explicit AcGeKnotVector(double tol = kDefaultTolerance) : m_tol(tol) {}
  AcGeKnotVector(int size, const double knots[], double tol = kDefaultTolerance);
  AcGeKnotVector(std::vector<double> knots, double tol = kDefaultTolerance) : m_knots(std::move(knots)), m_tol(tol) {}
  AcGeKnotVector(std::initializer_list<double> knots, double tol = kDefaultTolerance) : m_knots(knots), m_tol(tol) {}

  AcGeKnotVector& set(int size, const double knots[]);
  int length() const { return static_cast<int>(m_knots.size()); }
  bool isEmpty() const { return m_knots.empty(); }
  double operator[](int i) const { return m_knots[static_cast<std::size_t>(i)]; }
  double& operator[](int i) { return m_knots[static_cast<std::size_t>(i)]; }
  const double* asArrayPtr() const { return m_knots.data(); }
  const std::vector<double>& values() const { return m_knots; }

  double tolerance() const { return m_tol; }
  AcGeKnotVector& setTolerance(double tol) { m_tol = tol; return *this; }

  double startParam() const { return m_knots.empty() ? 0.0 : m_knots.front(); }
  double endParam() const { return m_knots.empty() ? 0.0 : m_knots.back(); }
  // How many knots equal knot i (within the tolerance), counting i itself.
  int multiplicityAt(int i) const;
  // How many knots equal param (within the tolerance); 0 when none does.
  int multiplicityAt(double param) const;
  // Some knot equals param within the tolerance.
  bool isOn(double param) const { return multiplicityAt(param) > 0; }
  // startParam <= param <= endParam, within the tolerance.
  bool contains(double param) const;
  // Number of distinct knot values less one: the spans of non-zero length.
  int numIntervals() const;
  // The distinct knot values, ascending (knots within the tolerance are one).
  void getDistinctKnots(std::vector<double>& knots) const;
  // True when the values never decrease.
  bool isNonDecreasing() const;

  AcGeKnotVector& append(double knot) { m_knots.push_back(knot); return *this; }
  AcGeKnotVector& insertAt(int index, double knot, int multiplicity = 1);
  // Reverses the order and mirrors the values so they still increase:
  // k'[i] = start + end - k[n - 1 - i].
  AcGeKnotVector& reverse();

 private:
  std::vector<double> m_knots;
  double m_tol = kDefaultTolerance;
};
