#pragma once
// The node graph over which closed loops are traced. Its nodes are clusters of
// element end points within m_ElementalFuzz of a seed point; its edges are open
// elements, each stored once at both of its nodes. Whenever edges leave the
// graph the dead ends are pruned, so every node left has at least two entries.
//
// Node ids are 0, 1, 2, ... in the order of the nodes' seed points under
// PointXYLess and are never reused, so the smallest id left always belongs to
// the leftmost (then lowest) node.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <boost/container/flat_set.hpp>
#include <boost/tuple/tuple.hpp>

#include "engine/element_list.h"
#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

// An element of the graph. The graph only reads its elements, so it refers to
// them by const_iterator: the graph can be built over any list, a borrowed one
// included.
using ElementRef = ElementList::const_iterator;

// {node id (-1 until clustered), element, end: 0 start, 1 end}.
using ElementEnd = boost::tuple<std::int32_t, ElementRef, std::int16_t>;

class CTndBoundaryNode;

// Entries by element id: an element occurs at most once in a set or a chain.
struct IterSetNodeComp {
  bool operator()(const CTndBoundaryNode& a, const CTndBoundaryNode& b) const;
};

// A node holds a handful of entries: a sorted array, without a heap node per
// entry or a tree descent per lookup. Its iterators do not outlive a change of
// the set.
using NodeSet = boost::container::flat_set<CTndBoundaryNode, IterSetNodeComp>;
using NodeMapBase = std::map<std::int32_t, NodeSet>;
using NodeIterator = NodeMapBase::iterator;

// The node an entry leaves, as a NodeMap iterator, or none. It takes the place
// of a boost::any holding the iterator: entries are copied at every step of a
// walk, and a copy of a boost::any allocates.
class NodeLink {
 public:
  NodeLink() = default;
  NodeLink(const NodeIterator& node) : m_Node(node), m_Set(true) {}  // NOLINT: implicit, as the any was
  bool empty() const { return !m_Set; }
  const NodeIterator* get() const { return m_Set ? &m_Node : nullptr; }

 private:
  NodeIterator m_Node{};
  bool m_Set = false;
};

// How an edge leaves the node at one of its ends: its unit tangent pointing
// into the edge, and its signed curvature there (positive when the edge bends
// counter-clockwise as it leaves). The walks rank edges by these.
struct CTndEdgeLeave {
  AcGeVector3d tangent;
  double curvature = 0.0;
};

// One entry of an edge at one node.
class CTndBoundaryNode {
 public:
  CTndBoundaryNode() = default;
  CTndBoundaryNode(const ElementEnd& end, const NodeLink& link)
      : CTndBoundaryNode(end, link, (*end.get<1>())->m_Id) {}
  // The same with the element's id already read.
  CTndBoundaryNode(const ElementEnd& end, const NodeLink& link, std::int32_t elementId)
      : m_Link(link), m_Element(end.get<1>()), m_NodeId(end.get<0>()), m_ElementId(elementId), m_End(end.get<2>()) {}
  CTndBoundaryNode(const CTndBoundaryNode&) = default;
  CTndBoundaryNode& operator=(const CTndBoundaryNode&) = default;

  const CTndElement& Element() const { return **m_Element; }
  // The element's id, kept in the entry: sets and chains order by it, and a
  // lookup would otherwise read an element for every comparison.
  std::int32_t ElementId() const { return m_ElementId; }
  // Makes the entry one of this element (the id follows it).
  void SetElement(ElementRef element) {
    m_Element = element;
    m_ElementId = (*element)->m_Id;
  }

  // How the edge leaves the node that holds the entry (its end 1 - m_End):
  // EdgeEndLeave, worked out once when the graph is built rather than at
  // every visit of the node by a walk.
  CTndEdgeLeave Leave() const;
  void StoreLeave();
  // The same with the leave already worked out (it must equal EdgeEndLeave's).
  void StoreLeave(const CTndEdgeLeave& leave);

  NodeLink m_Link;              // NodeMap iterator of the node the edge leaves
  ElementRef m_Element{};       // the element that is the edge (set with SetElement)
  std::int32_t m_NodeId = -1;   // the node it arrives at
  std::int32_t m_ElementId = 0; // (*m_Element)->m_Id
  std::int16_t m_End = 0;       // the element's end at the arrival node
  // The entry's place in the counter-clockwise order of its node's leaves, as
  // the walks work it out once per node (0 until then, 0xFFFF for a node whose
  // leaves lie too close to keep an order; see loop_tracing.cpp). It lies in
  // what was padding, and only the walks read it.
  mutable std::uint16_t m_Rank = 0;

 private:
  // The tangent of a leave has no z (edges lie in the plane).
  bool m_HasLeave = false;
  double m_LeaveX = 0.0;
  double m_LeaveY = 0.0;
  double m_LeaveCurvature = 0.0;
};

inline bool IterSetNodeComp::operator()(const CTndBoundaryNode& a, const CTndBoundaryNode& b) const {
  return a.ElementId() < b.ElementId();
}

// Exact x, then y.
struct PointXYLess {
  bool operator()(const AcGePoint2d& a, const AcGePoint2d& b) const {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  }
};

// An edge whose curve reaches farther left than both of its nodes (a spline,
// ellipse or arc not cut at its leftmost point). The walks start there when it
// lies left of the leftmost node, since that node's west side may then be
// inside a face.
struct CTndLeftBulge {
  AcGePoint2d point;            // the curve's leftmost point
  ElementRef element;
  std::int32_t startNode = -1;  // the nodes of the element's start and end
  std::int32_t endNode = -1;
  bool forwardIsNorth = true;   // the element runs upwards through the point
};

class NodeMap : public NodeMapBase {
 public:
  NodeMap() = default;
  // Copies and moves keep the bulges; the index by id is the map's own (moved
  // along with the nodes, rebuilt on demand after a copy).
  NodeMap(const NodeMap& other) : NodeMapBase(other), m_Bulges(other.m_Bulges), m_FirstBulge(other.m_FirstBulge) {}
  NodeMap(NodeMap&& other) noexcept
      : NodeMapBase(std::move(other)),
        m_Bulges(std::move(other.m_Bulges)),
        m_FirstBulge(other.m_FirstBulge),
        m_ById(std::move(other.m_ById)) {
    other.m_ById.clear();
  }
  NodeMap& operator=(const NodeMap& other) {
    if (this != &other) {
      m_ById.clear();
      NodeMapBase::operator=(other);
      m_Bulges = other.m_Bulges;
      m_FirstBulge = other.m_FirstBulge;
    }
    return *this;
  }
  NodeMap& operator=(NodeMap&& other) noexcept {
    if (this != &other) {
      m_ById.clear();
      other.m_ById.clear();
      NodeMapBase::operator=(std::move(other));
      m_Bulges = std::move(other.m_Bulges);
      m_FirstBulge = other.m_FirstBulge;
    }
    return *this;
  }
  void swap(NodeMap&) = delete;

  // The node of an id. The walks ask for a node at every step: the index by id
  // answers without a descent of the tree once a node has been asked for (or
  // made by the graph's builder).
  iterator find(std::int32_t id) {
    if (id >= 0 && static_cast<std::size_t>(id) < m_ById.size() && m_ById[static_cast<std::size_t>(id)].second)
      return m_ById[static_cast<std::size_t>(id)].first;
    const iterator node = NodeMapBase::find(id);
    if (node != end()) Index(node);
    return node;
  }
  const_iterator find(std::int32_t id) const { return const_cast<NodeMap*>(this)->find(id); }
  void Index(iterator node) {
    if (node->first < 0) return;
    const auto at = static_cast<std::size_t>(node->first);
    if (at >= m_ById.size()) m_ById.resize(at + 1, {iterator(), false});
    m_ById[at] = {node, true};
  }

  iterator erase(iterator node) {
    Forget(node->first);
    return NodeMapBase::erase(node);
  }
  iterator erase(const_iterator node) {
    Forget(node->first);
    return NodeMapBase::erase(node);
  }
  size_type erase(std::int32_t id) {
    Forget(id);
    return NodeMapBase::erase(id);
  }
  void clear() noexcept {
    m_ById.clear();
    NodeMapBase::clear();
  }

  // Bulges in ascending x of their points; those before m_FirstBulge are known
  // to be gone from the graph (edges only ever leave it).
  std::vector<CTndLeftBulge> m_Bulges;
  mutable std::size_t m_FirstBulge = 0;

 private:
  void Forget(std::int32_t id) noexcept {
    if (id >= 0 && static_cast<std::size_t>(id) < m_ById.size()) m_ById[static_cast<std::size_t>(id)].second = false;
  }
  std::vector<std::pair<iterator, bool>> m_ById;
};

// Nodes by id, for the removal sets of the pruning.
struct NodeIteratorLess {
  bool operator()(const NodeIterator& a, const NodeIterator& b) const { return a->first < b->first; }
};
using NodeRemovalSet = std::set<NodeIterator, NodeIteratorLess>;

// Erases the items whose flag is set (one flag per item; any array of flags),
// keeping the order of the rest.
template <class Item, class Flags>
void EraseFlagged(std::vector<Item>& items, const Flags& gone) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i < gone.size() && gone[i]) continue;
    if (kept != i) items[kept] = items[i];
    ++kept;
  }
  items.resize(kept);
}

// The read side of a chain: its steps in one array, in ascending step order.
template <class Step>
class StepArray {
 public:
  using const_iterator = typename std::vector<Step>::const_iterator;

  std::size_t size() const noexcept { return m_Entries.size(); }
  bool empty() const noexcept { return m_Entries.empty(); }
  const_iterator begin() const noexcept { return m_Entries.begin(); }
  const_iterator end() const noexcept { return m_Entries.end(); }
  const Step& front() const { return m_Entries.front(); }
  const Step& operator[](std::size_t at) const { return m_Entries[at]; }

 protected:
  std::vector<Step> m_Entries;
};

// One step of a walk: a copy of a NodeMap entry and its step number.
struct ChainEntry {
  ChainEntry() = default;
  ChainEntry(const CTndBoundaryNode& entry_, float step_) : entry(entry_), step(step_) {}
  CTndBoundaryNode entry;
  float step = 0.0f;
};

// One walk: its entries in ascending step order, each element and each step at
// most once. Step 0 is the edge by which the walk arrives at its first node,
// step 1 the edge by which it leaves it, every later edge the next whole number.
// The entries lie in one array, so a walk costs no heap node per step and a
// loop keeps its walk in one block; a long walk finds its elements through a
// hash index of element ids that insert keeps, short ones by a scan.
class EdgeChain : public StepArray<ChainEntry> {
 public:

  // Adds the entry at its step; false, and nothing changes, when its element
  // or its step is in the chain already.
  bool insert(const ChainEntry& added);
  // The entry of the element, or null.
  const ChainEntry* FindElement(std::int32_t elementId) const;
  // The entry of the step, or end().
  const_iterator FindStep(float step) const;
  // Erases every entry whose step is at most the given one.
  void EraseThrough(float step);
  // Erases the entries whose flag is set (one flag per entry, in step order;
  // any array of flags).
  template <class Flags>
  void EraseMarked(const Flags& gone) {
    EraseFlagged(m_Entries, gone);
    m_Index.clear();
  }
  // Empties the chain; its storage stays for the next walk.
  void clear() noexcept;
  void swap(EdgeChain& other) noexcept;
  // Takes the other chain's entries over in storage of their exact size and
  // without an index, leaving the other empty with its storage kept.
  void TakeOver(EdgeChain& other);

 private:
  static constexpr std::size_t kScanned = 16;  // chains up to this size are scanned
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t Position(std::int32_t elementId) const;
  void Reindex(std::size_t slots);
  void Index(std::size_t at);

  // Open addressing by element id: position + 1, 0 for a free slot. Empty
  // when not made (a short chain, or after a change other than an append).
  std::vector<std::uint32_t> m_Index;
};

// One edge of a finished loop: what is read of a walk's entry once the walk is
// over (the element and the end it arrives by), without the graph's link,
// node and leave. A loop keeps one per edge for the rest of the run, so a
// step is 24 bytes instead of a walk entry's 72.
class CTndLoopEdge {
 public:
  CTndLoopEdge() = default;
  explicit CTndLoopEdge(const CTndBoundaryNode& entry)
      : m_Element(entry.m_Element), m_ElementId(entry.ElementId()), m_End(entry.m_End) {}
  const CTndElement& Element() const { return **m_Element; }
  std::int32_t ElementId() const { return m_ElementId; }

  ElementRef m_Element{};        // the element that is the edge
  std::int32_t m_ElementId = 0;  // (*m_Element)->m_Id
  std::int16_t m_End = 0;        // the element's end at the arrival node
};

struct LoopStep {
  CTndLoopEdge entry;
  float step = 0.0f;
};

// A finished loop's walk: its edges in ascending step order (steps as the
// walk had them, so a gap marks edges merged away).
class LoopChain : public StepArray<LoopStep> {
 public:
  LoopChain() = default;
  // The walk's entries, in storage of their exact size.
  explicit LoopChain(const EdgeChain& walk);

  // Erases the steps whose flag is set (one flag per step; any array of flags).
  template <class Flags>
  void EraseMarked(const Flags& gone) {
    EraseFlagged(m_Entries, gone);
  }
};

// The chain's entries in step order, with their steps.
std::vector<std::pair<float, const CTndBoundaryNode*>> ChainInStepOrder(const EdgeChain& chain);
std::vector<std::pair<float, const CTndLoopEdge*>> ChainInStepOrder(const LoopChain& chain);

NodeMap BuildNodeGraph(const ElementList& elements);
// A deep copy whose links refer into the copy.
NodeMap CopyNodeMap(const NodeMap& source);
int ClearNodeMap(NodeMap& map);
int RemoveSelfEdges(NodeMap& map);
int PruneDeadEndChain(NodeMap& map, NodeIterator start, NodeRemovalSet& removal);
int PruneDeadEnds(NodeMap& map);
// Prunes the dead ends that can only have arisen at the given nodes (those
// that lost entries) and erases the nodes emptied. In a graph that had none
// before, the result equals PruneDeadEnds at the cost of the nodes touched.
int PruneDeadEndsAt(NodeMap& map, const std::vector<NodeIterator>& touched);
// Removes the edge at both of its nodes and prunes from them. from holds the
// NodeIterator of one end node of the edge.
void RemoveEdge(NodeMap& map, const NodeLink& from, const CTndBoundaryNode& edge);
// Takes every edge at the node out of the graph (at both of its ends) without
// pruning; the node and its former neighbours are appended to touched.
void ClearNodeEdges(NodeMap& map, NodeIterator node, std::vector<NodeIterator>& touched);
// ClearNodeEdges, then prunes from the nodes it touched.
void RemoveNodeEdges(NodeMap& map, NodeIterator node);

// The element's point at its start (selector 0) or end (1); z = 0.
AcGePoint3d EdgeEndPoint(const CTndBoundaryNode& entry, std::int16_t selector);
AcGePoint3d EdgeEndPoint(const CTndLoopEdge& entry, std::int16_t selector);
// From that end to the other end (lines) or to the quarter-parameter point
// nearest to it (arcs, splines, ellipses).
AcGeVector3d EdgeEndDirection(const CTndBoundaryNode& entry, const std::int16_t& selector);
AcGeVector3d EdgeEndDirection(const CTndLoopEdge& entry, const std::int16_t& selector);

CTndEdgeLeave EdgeEndLeave(const CTndBoundaryNode& entry, std::int16_t selector);

// The NodeIterator a link holds; false when it holds none.
bool LinkedNode(const NodeLink& link, NodeIterator& node);

// Inline: the walks read a leave for every entry at every step.
inline CTndEdgeLeave CTndBoundaryNode::Leave() const {
  if (!m_HasLeave) return EdgeEndLeave(*this, static_cast<std::int16_t>(1 - m_End));
  CTndEdgeLeave leave;
  leave.tangent.set(m_LeaveX, m_LeaveY, 0.0);
  leave.curvature = m_LeaveCurvature;
  return leave;
}

inline void CTndBoundaryNode::StoreLeave(const CTndEdgeLeave& leave) {
  m_LeaveX = leave.tangent.x;
  m_LeaveY = leave.tangent.y;
  m_LeaveCurvature = leave.curvature;
  m_HasLeave = true;
}
