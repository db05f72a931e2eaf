#pragma once
// The intersections of two bounded 2D curves, within a tolerance: points where
// they cross or touch (come within tol.equalPoint()), in ascending order of
// the parameter on the first curve.
//
// - A crossing or a tangent touch is one point. Points closer than the
//   tolerance are one point.
// - Where the curves overlap (collinear segments, arcs of one circle, pieces
//   of one ellipse, coinciding stretches of any curves), only the end points
//   of each overlapping stretch are reported, never the points between.
// - A curve against itself or an exact copy reports only its real
//   self-crossings, each once, with the smaller parameter first; the seam of
//   a closed curve is no crossing. Lines, arcs and ellipses have none.
// - Curves with non-finite data meet nothing.
// Lines, arcs and ellipses against lines and arcs are solved by formula;
// other pairs by subdivision of their Bezier pieces with box rejection and
// Newton steps on the exact curves. Parameters are accurate to about 1e-12 of
// the span at transversal crossings. The common paths do not allocate.

#include <array>
#include <vector>

#include "platform/ge/curve2d.h"
#include "platform/ge/point2d.h"
#include "platform/ge/tol.h"

class AcGeCurveCurveInt2d {
 public:
  AcGeCurveCurveInt2d() = default;
  AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2, const AcGeTol& tol = AcGeContext::gTol) {
    set(curve1, curve2, tol);
  }
  AcGeCurveCurveInt2d& set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                           const AcGeTol& tol = AcGeContext::gTol);

  const AcGeCurve2d* curve1() const { return m_c1; }
  const AcGeCurve2d* curve2() const { return m_c2; }
  const AcGeTol& tolerance() const { return m_tol; }

  int numIntPoints() const { return m_count; }
  AcGePoint2d intPoint(int i) const { return at(i).point(); }
  void getIntParams(int i, double& param1, double& param2) const {
    param1 = at(i).t1;
    param2 = at(i).t2;
  }

  // Plain data, so the inline room costs nothing to set up.
  struct Record {
    double t1, t2, x, y;
    AcGePoint2d point() const { return {x, y}; }
  };
  // Used by the solvers: appends a record.
  void add(double t1, double t2, const AcGePoint2d& p);
  Record& at(int i) { return i < kInline ? m_inline[i] : m_more[static_cast<std::size_t>(i - kInline)]; }
  const Record& at(int i) const { return i < kInline ? m_inline[i] : m_more[static_cast<std::size_t>(i - kInline)]; }
  void clear() {
    m_count = 0;
    m_more.clear();
  }
  void erase(int i);

 private:
  static constexpr int kInline = 8;
  const AcGeCurve2d* m_c1 = nullptr;
  const AcGeCurve2d* m_c2 = nullptr;
  AcGeTol m_tol;
  int m_count = 0;
  std::array<Record, kInline> m_inline;
  std::vector<Record> m_more;
};
