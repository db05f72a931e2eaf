/*
 * Keeps a hatch's pattern, style and boundary loops, together with a flag telling whether the
 * boundary has been evaluated. Changing the pattern or the loops clears the flag, and
 * evaluateHatch sets it again once the loops pass its test. A loop is stored either as vertices
 * with bulges or as a list of edge curves, and each form has its own appendLoop and getLoopAt.
 */
#include "platform/db/hatch.h"

#include <cmath>

#include "platform/db/symbol_table.h"

ORVELLE_DB_DEFINE(AcDbHatch, AcDbEntity)

Acad::ErrorStatus AcDbHatch::setAssociative(bool associative) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_associative = associative;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const wchar_t* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  if (type != kUserDefined && type != kPreDefined && type != kCustomDefined) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_patternType = type;
  m_patternName = name;
  m_evaluated = false;
  return Acad::eOk;
}

// The name is folded before comparing, so "Solid" and "solid" count as well.
bool AcDbHatch::isSolidFill() const { return FoldSymbolName(m_patternName) == L"SOLID"; }

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
  if (style != kNormal && style != kOuter && style != kIgnore) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_style = style;
  return Acad::eOk;
}

// An index out of range gives 0, not an error.
int AcDbHatch::loopTypeAt(int index) const {
  return index >= 0 && index < numLoops() ? m_loops[static_cast<std::size_t>(index)].type : 0;
}

Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const std::vector<AcGePoint2d>& vertices,
                                        const std::vector<double>& bulges) {
  // The polyline bit is forced on here and cleared in the edge version, so a loop's type agrees
  // with the way it is stored whatever the caller passed.
  Acad::ErrorStatus es = addLoop(loopType | kPolyline, vertices, bulges);
  if (es == Acad::eOk) m_evaluated = false;
  return es;
}

Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const std::vector<const AcGeCurve2d*>& edges) {
  HatchLoop loop;
  // The loop is built apart from the hatch, so edges that are refused leave the hatch and its
  // evaluated flag as they were.
  Acad::ErrorStatus es = HatchLoop::makeEdges(loopType & ~kPolyline, edges, loop);
  if (es != Acad::eOk) return es;
  es = addLoop(std::move(loop));
  if (es == Acad::eOk) m_evaluated = false;
  return es;
}

bool AcDbHatch::isPolylineLoop(int index) const {
  return index >= 0 && index < numLoops() && m_loops[static_cast<std::size_t>(index)].isPolyline();
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int index, int& loopType, std::vector<const AcGeCurve2d*>& edges,
                                       std::vector<int>& edgeTypes) const {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  const HatchLoop& loop = m_loops[static_cast<std::size_t>(index)];
  // A polyline loop has no edge list; the caller must use the other overload. The outputs are
  // still untouched at this point.
  if (loop.isPolyline()) return Acad::eNotApplicable;
  loopType = loop.type;
  edges.clear();
  edgeTypes.clear();
  for (std::size_t i = 0; i < loop.edges.size(); ++i) {
    const AcGeCurve2d* e = loop.edges.at(i);
    // The pointers lead into the hatch's own loop and are not copies: the caller must not delete
    // them, nor use them after the loop is removed.
    edges.push_back(e);
    switch (e->type()) {
      case AcGe::kLineSeg2d: edgeTypes.push_back(kLine); break;
      case AcGe::kCircArc2d: edgeTypes.push_back(kCirArc); break;
      case AcGe::kEllipArc2d: edgeTypes.push_back(kEllArc); break;
      // Any other kind of curve is reported as a spline.
      default: edgeTypes.push_back(kSpline); break;
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int index, int& loopType, std::vector<AcGePoint2d>& vertices,
                                       std::vector<double>& bulges) const {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  const HatchLoop& loop = m_loops[static_cast<std::size_t>(index)];
  if (!loop.isPolyline()) return Acad::eNotApplicable;
  loopType = loop.type;
  vertices = loop.vertices;
  bulges = loop.bulges;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int index) {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Later loops move down by one: with three loops, removing index 1 turns loop 2 into loop 1. To
  // remove several by index, go from the highest down.
  m_loops.erase(m_loops.begin() + index);
  m_evaluated = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  if (m_loops.empty()) return Acad::eInvalidInput;
  // One loop that encloses no area in the hatch's plane fails the whole call, and the flag keeps
  // its earlier value.
  for (const HatchLoop& loop : m_loops)
    if (!loop.enclosesArea(m_normal, m_elevation)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_evaluated = true;
  return Acad::eOk;
}
