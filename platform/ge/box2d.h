#pragma once
// An axis-aligned box, for fast rejection; empty when min > max.

#include <algorithm>
#include <cmath>

#include "platform/ge/point2d.h"

struct AcGeBox2d {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;

  bool isEmpty() const { return !(minX <= maxX && minY <= maxY); }
  void add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void add(const AcGePoint2d& p) { add(p.x, p.y); }
  void add(const AcGeBox2d& b) {
    if (b.isEmpty()) return;
    add(b.minX, b.minY);
    add(b.maxX, b.maxY);
  }
  // Overlap when grown by tol.
  bool overlaps(const AcGeBox2d& b, double tol) const {
    // & rather than &&: one branch instead of four badly predicted ones.
    return (minX <= b.maxX + tol) & (b.minX <= maxX + tol) & (minY <= b.maxY + tol) & (b.minY <= maxY + tol);
  }
  // The point lies in the box grown by tol.
  bool contains(const AcGePoint2d& p, double tol) const {
    return (p.x >= minX - tol) & (p.x <= maxX + tol) & (p.y >= minY - tol) & (p.y <= maxY + tol);
  }
  double diagonal() const { return isEmpty() ? 0.0 : ge::norm2(maxX - minX, maxY - minY); }
  // Distance from a point to the box (0 inside).
  double distanceTo(const AcGePoint2d& p) const {
    const double dx = std::max({minX - p.x, 0.0, p.x - maxX});
    const double dy = std::max({minY - p.y, 0.0, p.y - maxY});
    return ge::norm2(dx, dy);
  }
  double distanceTo(const AcGeBox2d& b) const {
    const double dx = std::max({minX - b.maxX, 0.0, b.minX - maxX});
    const double dy = std::max({minY - b.maxY, 0.0, b.minY - maxY});
    return ge::norm2(dx, dy);
  }
};
