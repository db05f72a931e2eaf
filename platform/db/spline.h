#pragma once
// A NURBS curve in world coordinates: degree, control points, knots (n + p + 1
// of them for n control points of degree p) and, when rational, one weight
// per control point. Parameters are knot values over [knots[p], knots[n]].
// The closed and periodic flags are kept as given; isClosed() answers
// whether the curve's ends meet. Fit data are not modelled.
//
// The data are checked for shape (counts, degree) when set, not for finite
// numbers, so that a drawing's spline with a bad number still comes in and
// can be judged; queries on data that cannot be evaluated fail with
// eDegenerateGeometry.

#include <mutex>
#include <vector>

#include "platform/db/curve.h"
#include "platform/ge/point3d.h"

class AcDbSpline : public AcDbCurve {
 public:
  ORVELLE_DB_DECLARE(AcDbSpline)
  AcDbSpline() = default;  // a null spline
  AcDbSpline(int degree, const std::vector<AcGePoint3d>& controlPoints, const std::vector<double>& knots,
             const std::vector<double>& weights = {}, bool periodic = false);

  // rational needs one weight per control point; a non-rational spline
  // keeps no weights.
  Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                 const std::vector<AcGePoint3d>& controlPoints, const std::vector<double>& knots,
                                 const std::vector<double>& weights, double controlPtTol = 1e-10,
                                 double knotTol = 1e-10);
  Acad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                 std::vector<AcGePoint3d>& controlPoints, std::vector<double>& knots,
                                 std::vector<double>& weights, double& controlPtTol, double& knotTol) const;
  // No control points: nothing to draw.
  bool isNull() const { return m_ctrl.empty(); }
  int degree() const { return m_degree; }
  bool isRational() const { return !m_weights.empty(); }
  int numControlPoints() const { return static_cast<int>(m_ctrl.size()); }

  bool isClosed() const override;
  bool isPeriodic() const override { return m_periodic; }
  ORVELLE_CURVE_QUERIES
  Acad::ErrorStatus getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Planar when its control points share a plane, linear on one line.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDbSpline(const AcDbSpline&) = default;

 private:
  bool evaluable() const;
  double lo() const { return m_knots[static_cast<std::size_t>(m_degree)]; }
  double hi() const { return m_knots[m_ctrl.size()]; }
  AcGePoint3d pointAt(double u) const;
  void derivativesAt(double u, AcGeVector3d& d1, AcGeVector3d& d2) const;
  // |C'(u)|, the first derivative only.
  double speedAt(double u) const;
  double size() const;
  double lengthBetween(double a, double b) const;
  // The arc length from the start to the start of every knot span of the
  // domain (spans p .. n-1, then the whole length), computed once: distance
  // queries then integrate one span, not the whole curve.
  const std::vector<double>& spanStarts() const;
  void forgetLengths() { m_lengths.reset(); }

  // Copies start empty; mutex-guarded so that readers in several threads
  // may fill it.
  struct LengthCache {
    std::mutex mutex;
    std::vector<double> starts;
    bool valid = false;
    LengthCache() = default;
    LengthCache(const LengthCache&) {}
    LengthCache& operator=(const LengthCache&) {
      reset();
      return *this;
    }
    void reset() {
      std::lock_guard<std::mutex> lock(mutex);
      valid = false;
      starts.clear();
    }
  };

  int m_degree = 0;
  std::vector<AcGePoint3d> m_ctrl;
  std::vector<double> m_knots;
  std::vector<double> m_weights;
  bool m_closedFlag = false;
  bool m_periodic = false;
  double m_ctrlTol = 1e-10;
  double m_knotTol = 1e-10;
  mutable LengthCache m_lengths;
};
