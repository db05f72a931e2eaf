#pragma once
// Shared helpers of the graph, loop and island tests: drawings made of
// elements, the settings and tolerances a run would have, and summaries of
// graphs and loops that tests compare.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/closed_loop.h"
#include "engine/element_list.h"
#include "engine/engine_test_support.h"
#include "engine/node_graph.h"
#include "engine/tolerance.h"
#include "host/settings.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "platform/win/terminal.h"

namespace graphtest {

using enginetest::kPi;

// A run's settings and tolerances (main tolerance 0.01: elemental 1e-5, sub
// 1e-3), boxes recorded and swallowed.
struct GraphTest : ::testing::Test {
  void SetUp() override {
    win::SetTerminalSink([](std::string_view) {});
    win::TakeMessageBoxes();
    win::TakeTraces();
    GlobalSettings = std::make_unique<BoundarySettings>();
    GlobalSettings->m_optimize_boundary = 0;
    GlobalSettings->m_island_detection = 1;
    enginetest::SetTolerances(0.01);
  }
  void TearDown() override {
    GlobalSettings.reset();
    win::SetTerminalSink(nullptr);
  }
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const auto& b : win::TakeMessageBoxes()) texts.push_back(b.text);
    return texts;
  }
};

// Elements by the order they were added: ids ascend with it.
struct Drawing {
  ElementList elements;
  std::vector<ElementPosition> added;

  CTndElement& Add(std::unique_ptr<CTndElement> e) {
    added.push_back(elements.push_back(std::move(e)));
    return **added.back();
  }
  CTndElement& Line(double x0, double y0, double x1, double y1) {
    return Add(enginetest::Line(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1)));
  }
  // A closed polygon of lines through the points.
  void Polygon(const std::vector<AcGePoint2d>& pts) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const AcGePoint2d& a = pts[i];
      const AcGePoint2d& b = pts[(i + 1) % pts.size()];
      Line(a.x, a.y, b.x, b.y);
    }
  }
  void Square(double x, double y, double side) {
    Polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
  }
  std::int32_t Id(std::size_t i) const { return (*added[i])->m_Id; }
  // The index (order of adding) of an element id.
  std::size_t Index(std::int32_t id) const {
    for (std::size_t i = 0; i < added.size(); ++i)
      if ((*added[i])->m_Id == id) return i;
    return added.size();
  }
};

// Node id -> the neighbours' ids, one per entry, for comparing whole graphs.
using GraphShape = std::map<std::int32_t, std::multiset<std::int32_t>>;
inline GraphShape Shape(const NodeMap& map) {
  GraphShape shape;
  for (const auto& node : map) {
    auto& out = shape[node.first];
    for (const CTndBoundaryNode& b : node.second) out.insert(b.m_NodeId);
  }
  return shape;
}

// Every entry links to its own node and has its reverse entry; no node has
// fewer than two entries.
inline void ExpectInvariants(const NodeMap& map) {
  for (const auto& node : map) {
    EXPECT_GE(node.second.size(), 2u) << "node " << node.first;
    for (const CTndBoundaryNode& b : node.second) {
      NodeIterator linked;
      ASSERT_TRUE(LinkedNode(b.m_Link, linked));
      EXPECT_EQ(linked->first, node.first);
      EXPECT_NE(b.m_NodeId, node.first);
      const auto other = map.find(b.m_NodeId);
      ASSERT_NE(other, map.end()) << "node " << b.m_NodeId;
      const auto back = other->second.find(b);
      ASSERT_NE(back, other->second.end());
      EXPECT_EQ(back->m_NodeId, node.first);
      EXPECT_EQ(back->m_End, 1 - b.m_End);
    }
  }
}

// The walk as element indexes of the drawing, in step order.
inline std::vector<std::size_t> Walk(const Drawing& d, const EdgeChain& chain) {
  std::vector<std::size_t> out;
  for (const auto& [step, entry] : ChainInStepOrder(chain)) out.push_back(d.Index(entry->ElementId()));
  return out;
}

// A loop as the set of its elements (merged ones included) and its area.
struct LoopKey {
  std::set<std::int32_t> elements;
  double area;
  bool operator<(const LoopKey& o) const { return elements < o.elements; }
};
inline LoopKey KeyOf(const CTndClosedLoop& loop) {
  LoopKey key{{}, loop.Area()};
  for (const LoopStep& step : loop.m_Chain) key.elements.insert(step.entry.ElementId());
  for (const ElementRef& e : loop.m_MergedElements) key.elements.insert((*e)->m_Id);
  if (loop.m_SourceElement) key.elements.insert(loop.m_SourceElement->m_Id);
  return key;
}
inline std::vector<LoopKey> Keys(const LoopList& loops) {
  std::vector<LoopKey> keys;
  for (const CTndClosedLoop& l : loops) keys.push_back(KeyOf(l));
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace graphtest
