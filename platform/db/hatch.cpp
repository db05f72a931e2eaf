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

bool AcDbHatch::isSolidFill() const { return FoldSymbolName(m_patternName) == L"SOLID"; }

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) {
  if (style != kNormal && style != kOuter && style != kIgnore) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_style = style;
  return Acad::eOk;
}

int AcDbHatch::loopTypeAt(int index) const {
  return index >= 0 && index < numLoops() ? m_loops[static_cast<std::size_t>(index)].type : 0;
}

Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const std::vector<AcGePoint2d>& vertices,
                                        const std::vector<double>& bulges) {
  Acad::ErrorStatus es = addLoop(loopType | kPolyline, vertices, bulges);
  if (es == Acad::eOk) m_evaluated = false;
  return es;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int index, int& loopType, std::vector<AcGePoint2d>& vertices,
                                       std::vector<double>& bulges) const {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  const HatchLoop& loop = m_loops[static_cast<std::size_t>(index)];
  loopType = loop.type;
  vertices = loop.vertices;
  bulges = loop.bulges;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int index) {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_loops.erase(m_loops.begin() + index);
  m_evaluated = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  if (m_loops.empty()) return Acad::eInvalidInput;
  for (const HatchLoop& loop : m_loops) {
    const BulgePath path = loop.path(m_normal, m_elevation);
    if (!(path.area() > 0.0)) return Acad::eInvalidInput;
  }
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_evaluated = true;
  return Acad::eOk;
}
