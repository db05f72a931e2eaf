#pragma once
// A hatch: boundary loops in the object coordinate system of its normal, at
// an elevation, filled by a pattern ("SOLID" for a solid fill) with a style
// that says which nested loops are filled. Loops are polylines with bulges
// or chains of 2D edges (hatch_loop.h); the loop type flags are kept as
// given (kExternal for an outer boundary, kDefault for an island), with
// kPolyline added to polyline loops.

#include <string>
#include <vector>

#include "platform/db/entity.h"
#include "platform/db/hatch_loop.h"
#include "platform/ge/point2d.h"
#include "platform/ge/vector3d.h"

class AcDbHatch : public LoopedEntity {
 public:
  ORVELLE_DB_DECLARE(AcDbHatch)
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10,
  };

  AcDbHatch() = default;

  bool associative() const { return m_associative; }
  Acad::ErrorStatus setAssociative(bool associative);

  HatchPatternType patternType() const { return m_patternType; }
  const wchar_t* patternName() const { return m_patternName.c_str(); }
  Acad::ErrorStatus setPattern(HatchPatternType type, const wchar_t* name);
  bool isSolidFill() const;
  HatchStyle hatchStyle() const { return m_style; }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);

  int loopTypeAt(int index) const;
  // vertices: at least two; bulges: one per vertex, or none for straight
  // segments. Non-finite numbers fail with eInvalidInput.
  Acad::ErrorStatus appendLoop(int loopType, const std::vector<AcGePoint2d>& vertices,
                               const std::vector<double>& bulges);
  Acad::ErrorStatus getLoopAt(int index, int& loopType, std::vector<AcGePoint2d>& vertices,
                              std::vector<double>& bulges) const;
  // An edge loop: copies of the edges (lines, circular and elliptical arcs,
  // NURBS curves), each starting where the one before ends.
  Acad::ErrorStatus appendLoop(int loopType, const std::vector<const AcGeCurve2d*>& edges);
  // The edges of an edge loop (the hatch's own, valid until it changes) with
  // their kinds (HatchEdgeType). eNotApplicable for a polyline loop, and the
  // vertex form above gives eNotApplicable for an edge loop.
  Acad::ErrorStatus getLoopAt(int index, int& loopType, std::vector<const AcGeCurve2d*>& edges,
                              std::vector<int>& edgeTypes) const;
  bool isPolylineLoop(int index) const;
  Acad::ErrorStatus removeLoopAt(int index);

  // Checks that the hatch can be filled: at least one loop, every loop
  // closed and enclosing some area. eInvalidInput otherwise.
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  bool isEvaluated() const { return m_evaluated; }

 protected:
  AcDbHatch(const AcDbHatch&) = default;

 private:
  bool m_associative = false;
  HatchPatternType m_patternType = kPreDefined;
  std::wstring m_patternName = L"SOLID";
  HatchStyle m_style = kNormal;
  bool m_evaluated = false;
};
