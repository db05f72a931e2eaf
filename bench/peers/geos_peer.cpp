// GEOS on the workloads, through its C API: the line work is noded (GEOSNode,
// or a unary union for the "union/" rows) and then polygonized; the faces are
// the polygons found. Circles come as polygons of workload::CirclePieces
// segments.

#include <geos_c.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/workload_runs.h"

namespace {

// A context that keeps GEOS's last error message.
class Geos {
 public:
  Geos() : m_h(GEOS_init_r()) {
    GEOSContext_setErrorMessageHandler_r(
        m_h, [](const char* message, void* self) { static_cast<Geos*>(self)->m_error = message; }, this);
  }
  ~Geos() { GEOS_finish_r(m_h); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;
  GEOSContextHandle_t h() const { return m_h; }
  [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error("GEOS: " + what + ": " + m_error); }

 private:
  GEOSContextHandle_t m_h;
  std::string m_error;
};

// One multi-line-string of every segment.
GEOSGeometry* LineWork(GEOSContextHandle_t h, const std::vector<workload::Segment>& segments) {
  std::vector<GEOSGeometry*> lines;
  lines.reserve(segments.size());
  for (const workload::Segment& s : segments) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 2, 2);
    GEOSCoordSeq_setXY_r(h, seq, 0, s.x0, s.y0);
    GEOSCoordSeq_setXY_r(h, seq, 1, s.x1, s.y1);
    lines.push_back(GEOSGeom_createLineString_r(h, seq));
  }
  return GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), unsigned(lines.size()));
}

long long NodeAndPolygonize(benchmark::State& state, const workload::Workload& w, bool unaryUnion) {
  Geos geos;
  GEOSContextHandle_t h = geos.h();
  GEOSGeometry* input = LineWork(h, workload::LineWork(w));
  long long faces = -1;
  for (auto _ : state) {
    GEOSGeometry* noded = unaryUnion ? GEOSUnaryUnion_r(h, input) : GEOSNode_r(h, input);
    if (!noded) geos.Fail("noding " + w.Name());
    const GEOSGeometry* parts[] = {noded};
    GEOSGeometry* polygons = GEOSPolygonize_r(h, parts, 1);
    if (!polygons) geos.Fail("polygonize " + w.Name());
    faces = GEOSGetNumGeometries_r(h, polygons);
    state.PauseTiming();
    GEOSGeom_destroy_r(h, polygons);
    GEOSGeom_destroy_r(h, noded);
    state.ResumeTiming();
  }
  GEOSGeom_destroy_r(h, input);
  return faces;
}

}  // namespace

int main(int argc, char** argv) {
  return workload::RunPrograms(
      argc, argv,
      {{"", [](benchmark::State& s, const workload::Workload& w) { return NodeAndPolygonize(s, w, false); }, true},
       {"union/", [](benchmark::State& s, const workload::Workload& w) { return NodeAndPolygonize(s, w, true); },
        true}});
}
