/*
 * Stores polygon boundaries as polyline loops through addLoop, and hands them out again by index
 * or, through explode, as new polylines owned by the caller, one for each loop.
 */
#include "platform/db/mpolygon.h"

#include "platform/db/hatch.h"
#include "platform/db/polyline.h"

ORVELLE_DB_DEFINE(AcDbMPolygon, AcDbEntity)

Acad::ErrorStatus AcDbMPolygon::appendLoop(const std::vector<AcGePoint2d>& vertices,
                                           const std::vector<double>& bulges) {
  return addLoop(AcDbHatch::kPolyline, vertices, bulges);
}

Acad::ErrorStatus AcDbMPolygon::getLoopAt(int index, std::vector<AcGePoint2d>& vertices,
                                          std::vector<double>& bulges) const {
  if (index < 0 || index >= numLoops()) return Acad::eInvalidIndex;
  vertices = m_loops[static_cast<std::size_t>(index)].vertices;
  bulges = m_loops[static_cast<std::size_t>(index)].bulges;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMPolygon::explode(AcDbVoidPtrArray& entitySet) const {
  for (const HatchLoop& loop : m_loops) {
    auto* pline = new AcDbPolyline(static_cast<unsigned>(loop.vertices.size()));
    pline->setNormal(m_normal);
    pline->setElevation(m_elevation);
    std::size_t n = loop.vertices.size();
    // A repeated first vertex at the end is the closing point, not a vertex.
    if (n > 2 && loop.vertices[n - 1] == loop.vertices[0]) --n;
    // n is 4 for a square stored as 5 points with the first repeated; the repeated point's bulge
    // is left out with it.
    for (std::size_t i = 0; i < n; ++i)
      pline->addVertexAt(static_cast<unsigned>(i), loop.vertices[i], loop.bulges[i]);
    // The closed flag supplies the last side, from vertex n - 1 back to vertex 0, in place of a
    // closing point.
    pline->setClosed(true);
    pline->setPropertiesFrom(this);
    entitySet.push_back(pline);
  }
  return Acad::eOk;
}
