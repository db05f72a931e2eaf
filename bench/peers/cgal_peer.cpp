// CGAL on the workloads: an Arrangement_2 with the segment traits over the
// exact-predicates exact-constructions kernel, all curves inserted in one
// sweep (CGAL::insert of the whole range); the faces are the bounded faces.
// Circles come as polygons of workload::CirclePieces segments.

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <memory>
#include <vector>

#include "bench/workload_runs.h"

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;

long long Sweep(benchmark::State& state, const workload::Workload& w) {
  std::vector<Traits::Curve_2> curves;
  for (const workload::Segment& s : workload::LineWork(w))
    curves.emplace_back(Kernel::Point_2(s.x0, s.y0), Kernel::Point_2(s.x1, s.y1));
  long long faces = -1;
  for (auto _ : state) {
    auto arrangement = std::make_unique<Arrangement>();
    CGAL::insert(*arrangement, curves.begin(), curves.end());
    faces = (long long)arrangement->number_of_faces() - (long long)arrangement->number_of_unbounded_faces();
    state.PauseTiming();
    arrangement.reset();
    state.ResumeTiming();
  }
  return faces;
}

}  // namespace

int main(int argc, char** argv) { return workload::RunPrograms(argc, argv, {{"", Sweep, true}}); }
