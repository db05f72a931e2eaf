#pragma once
// A NURBS curve: degree p, n control points, a knot vector and, when
// rational, n positive weights; defined over [knots[p], knots[n]].
//
// Periodic data come either in the ordinary form (n + p + 1 knots), which is
// evaluated as it stands, or with one knot per control point plus the closing
// one (n + 1 knots), which is unwrapped: the first p control points repeat at
// the end and the knots continue with the period, over [knots[0], knots[n]].
// makeClosed closes a curve whose ends do not meet (see nurbs::makeClosed).
//
// Data that define no curve (degree outside 1 to 25, too few control points,
// a knot count that fits neither form, decreasing knots, a knot domain of
// zero length, weights that are not positive or not one per control point)
// make a null curve: isValid() is false, its interval is [0, 0] and it is the
// first control point (the origin without one). Repeated control points are
// valid: the curve just stops there for a moment.

#include <vector>

#include "platform/ge/curve2d.h"
#include "platform/ge/knot_vector.h"

class AcGeNurbCurve2d : public AcGeBoxedCurve2d {
 public:
  AcGeNurbCurve2d();
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const std::vector<AcGePoint2d>& controlPoints,
                  bool isPeriodic = false);
  AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const std::vector<AcGePoint2d>& controlPoints,
                  const std::vector<double>& weights, bool isPeriodic = false);
  AcGeNurbCurve2d(const AcGeNurbCurve2d& other);
  AcGeNurbCurve2d& operator=(const AcGeNurbCurve2d& other);

  AcGeNurbCurve2d& set(int degree, const AcGeKnotVector& knots, const std::vector<AcGePoint2d>& controlPoints,
                       const std::vector<double>& weights, bool isPeriodic = false);

  AcGeNurbCurve2d* copy() const override { return new AcGeNurbCurve2d(*this); }
  AcGe::EntityId type() const override { return AcGe::kNurbCurve2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kNurbCurve2d || AcGeCurve2d::isKindOf(id); }

  bool isValid() const { return m_valid; }
  int degree() const { return m_degree; }
  bool isRational() const { return !m_weights.empty(); }
  bool isPeriodic() const { return m_periodic; }
  int numControlPoints() const { return static_cast<int>(m_ctrl.size()); }
  AcGePoint2d controlPointAt(int i) const { return m_ctrl[static_cast<std::size_t>(i)]; }
  double weightAt(int i) const { return m_weights.empty() ? 1.0 : m_weights[static_cast<std::size_t>(i)]; }
  int numKnots() const { return m_knots.length(); }
  double knotAt(int i) const { return m_knots[i]; }
  const AcGeKnotVector& knots() const { return m_knots; }
  const std::vector<AcGePoint2d>& controlPoints() const { return m_ctrl; }
  const std::vector<double>& weights() const { return m_weights; }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                         std::vector<AcGePoint2d>& controlPoints, std::vector<double>& weights) const;

  // Closes the curve when its ends do not meet; the interval becomes the new domain.
  AcGeNurbCurve2d& makeClosed();

  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2d* derivs) const override;
  void getPieces(ge::PieceBuffer& buf) const override;
  bool setInterval(const AcGeInterval& iv) override;
  void getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const override;

 protected:
  void refresh() override;

 private:
  // Rebuilds the Bezier pieces of the whole domain after the data changed.
  void rebuildPieces();
  // Points the stored pieces at this object's control-point storage and clips them to the interval.
  void clipPieces();

  int m_degree = 1;
  AcGeKnotVector m_knots;
  std::vector<AcGePoint2d> m_ctrl;
  std::vector<double> m_weights;
  bool m_periodic = false;
  bool m_valid = false;
  // Bezier pieces of the whole domain (their cp pointers are set by clipPieces),
  // their homogeneous control points, and the pieces inside the interval.
  std::vector<ge::BezierPiece> m_allPieces;
  std::vector<std::size_t> m_pieceOffsets;
  std::vector<double> m_pieceCps;
  std::vector<ge::BezierPiece> m_pieces;
};
