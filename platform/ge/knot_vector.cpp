/*
 * Keeps a plain list of knots and answers look-ups by scanning it with the absolute tolerance
 * m_tol. Nothing here sorts, so the methods that read the first and last knot as bounds rely on
 * the caller for non-decreasing order.
 */
#include "platform/ge/knot_vector.h"

#include <cmath>

AcGeKnotVector::AcGeKnotVector(int size, const double knots[], double tol) : m_tol(tol) { set(size, knots); }

AcGeKnotVector& AcGeKnotVector::set(int size, const double knots[]) {
  m_knots.assign(knots, knots + (size > 0 ? size : 0));
  return *this;
}

int AcGeKnotVector::multiplicityAt(int i) const {
  if (i < 0 || i >= length()) return 0;
  return multiplicityAt(m_knots[static_cast<std::size_t>(i)]);
}

int AcGeKnotVector::multiplicityAt(double param) const {
  int count = 0;
  for (double k : m_knots)
    if (std::fabs(k - param) <= m_tol) ++count;
  return count;
}

bool AcGeKnotVector::contains(double param) const {
  if (m_knots.empty()) return false;
  return param >= m_knots.front() - m_tol && param <= m_knots.back() + m_tol;
}

void AcGeKnotVector::getDistinctKnots(std::vector<double>& knots) const {
  knots.clear();
  // Each knot is compared with the last one kept, not with its neighbour: at tolerance 1e-9, the
  // knots 0, 0.6e-9 and 1.2e-9 give two values, 0 and 1.2e-9.
  for (double k : m_knots)
    if (knots.empty() || std::fabs(k - knots.back()) > m_tol) knots.push_back(k);
}

int AcGeKnotVector::numIntervals() const {
  std::vector<double> d;
  getDistinctKnots(d);
  return d.empty() ? 0 : static_cast<int>(d.size()) - 1;
}

bool AcGeKnotVector::isNonDecreasing() const {
  // The negated test also rejects a NaN next to another knot.
  for (std::size_t i = 1; i < m_knots.size(); ++i)
    if (!(m_knots[i] >= m_knots[i - 1])) return false;
  return true;
}

AcGeKnotVector& AcGeKnotVector::insertAt(int index, double knot, int multiplicity) {
  if (index < 0) index = 0;
  if (index > length()) index = length();
  if (multiplicity > 0) m_knots.insert(m_knots.begin() + index, static_cast<std::size_t>(multiplicity), knot);
  return *this;
}

AcGeKnotVector& AcGeKnotVector::reverse() {
  if (m_knots.empty()) return *this;
  // Mirroring about front + back keeps the same start and end: 0, 0, 1, 3 becomes 0, 2, 3, 3.
  const double sum = m_knots.front() + m_knots.back();
  std::vector<double> r(m_knots.rbegin(), m_knots.rend());
  for (double& k : r) k = sum - k;
  m_knots.swap(r);
  return *this;
}
