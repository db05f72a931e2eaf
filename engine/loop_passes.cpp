#include "engine/loop_passes.h"

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/islands.h"
#include "engine/loop_tracing.h"
#include "engine/status.h"

namespace {

// The edge is still in the graph, at the node it arrives at.
bool HasEdge(const NodeMap& graph, const CTndBoundaryNode& edge) {
  const auto node = graph.find(edge.m_NodeId);
  return node != graph.end() && node->second.count(edge) != 0;
}

}  // namespace

int TraceOuterLoops(NodeMap& graph, LoopList& outerLoops) {
  CGraphReportScope reports;
  CLoopLocator found(outerLoops);
  EdgeChain chain;
  while (!graph.empty()) {
    bool lasso = false;
    CTndBoundaryNode closing;
    TraceClosedLoop(graph, chain, OuterDirection, lasso, closing);
    if (chain.empty()) RemoveNodeEdges(graph, graph.begin());
    else RemoveLoopEdges(graph, chain);
    if (chain.size() >= 2) {
      outerLoops.emplace_back(chain);
      if (outerLoops.back().Area() < 0.0) outerLoops.pop_back();
      else found.Insert(std::prev(outerLoops.end()));
    }
    chain.clear();
    RemoveEnclosedComponents(graph, found);
    PollAbort();
  }
  return StatusOk;
}

int TraceFaceLoops(NodeMap& graph, LoopList& loops) {
  CGraphReportScope reports;
  // A loop is made of its walk once the next walk is over: making it reads
  // the walk's element records, which lie wherever their pieces were made and
  // were asked for during the walk, and they have then had a walk's time to
  // arrive. The loops keep the order of their walks.
  EdgeChain chain, pending;
  auto makePending = [&] {
    if (pending.empty()) return;
    loops.emplace_back(pending);
    if (loops.back().Area() < 0.0) loops.pop_back();
    pending.clear();
  };
  try {
    while (!graph.empty()) {
      bool lasso = false;
      CTndBoundaryNode closing;
      TraceClosedLoop(graph, chain, FaceDirection, lasso, closing);
      NodeLink from;
      CTndBoundaryNode edge;
      bool named = false;
      const auto start = chain.FindStep(1.0f);
      makePending();
      if (!lasso && chain.size() >= 2 && start != chain.end()) {
        // Taken before the loop takes the chain over: merging may drop it.
        edge = start->entry;
        from = edge.m_Link;
        named = true;
        pending.swap(chain);
      } else if (lasso && !chain.empty()) {
        edge = closing;
        from = chain.front().entry.m_Link;
        named = true;
      }
      chain.clear();
      if (named && HasEdge(graph, edge)) RemoveEdge(graph, from, edge);
      if (!named || HasEdge(graph, edge)) {
        if (!graph.empty()) RemoveNodeEdges(graph, graph.begin());
      }
      PollAbort();
    }
    makePending();
  } catch (...) {
    // The walks stop (a cancel, or no memory): the loop already walked is
    // still made when it can be (its making polls for a cancel too).
    if (!pending.empty()) {
      try {
        makePending();
      } catch (...) {
      }
    }
    throw;
  }
  return StatusOk;
}
