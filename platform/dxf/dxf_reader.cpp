// Reading a DXF drawing into a database: the raw model is walked section by
// section; modeled records become database objects holding their records,
// the rest goes to the drawing record as it stands.

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/block_table.h"
#include "platform/db/block_table_record.h"
#include "platform/db/dictionary.h"
#include "platform/db/entity.h"
#include "platform/db/group.h"
#include "platform/db/layer_table.h"
#include "platform/db/layer_table_record.h"
#include "platform/dxf/drawing_record.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/entity_codec.h"
#include "platform/dxf/entity_common.h"
#include "platform/dxf/file_io.h"
#include "platform/dxf/opened.h"
#include "platform/dxf/values.h"

namespace {

using Part = DxfDrawingRecord::Part;

std::string Narrow(const std::wstring& w) { return WideToDxfText(w); }

// The first value of a code in a record, if any.
std::optional<std::string_view> First(const DxfRawRecord& r, int code) {
  std::size_t i = r.find(code);
  if (i == DxfRawRecord::npos) return std::nullopt;
  return r.value(i);
}

std::optional<uint64_t> HandleOf(const DxfRawRecord& r) {
  if (auto v = First(r, 5)) return ParseDxfHandle(*v);
  if (auto v = First(r, 105)) return ParseDxfHandle(*v);  // DIMSTYLE
  return std::nullopt;
}

// The named-object dictionary: the first dictionary owned by nothing.
bool IsRootDictionary(const DxfRawRecord& r) {
  if (r.type() != "DICTIONARY") return false;
  return DxfHeadHandle(r, 330).value_or(0) == 0;
}

// The names the reader gives table records, block definitions and the block
// of a reference: the last 2 of the record's own subclasses (a BLOCK without
// one: its first 3).
std::wstring NameIn(const DxfRawRecord& r, std::string_view subclass, std::string_view other = "\x01") {
  DxfFieldReader f(r, {subclass, other});
  std::wstring name, alternative;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.code(i) == 2) name = f.text(i);
    if (f.code(i) == 3 && alternative.empty()) alternative = f.text(i);
  }
  return name.empty() && subclass == "AcDbBlockBegin" ? alternative : name;
}

// "LINE (handle 2A)" for messages.
std::string Describe(const DxfRawRecord& r) {
  std::string s(r.type().empty() ? std::string_view("record") : r.type());
  if (auto h = First(r, 5)) s += " (handle " + std::string(TrimDxfValue(*h)) + ")";
  return s;
}

class Reader final : public DxfReadContext {
 public:
  Reader(DxfDocument& doc, AcDbDatabase& db, DxfReport& report)
      : m_doc(doc), m_db(db), m_report(report), m_out(std::make_unique<DxfDrawingRecord>()) {}

  void run();

  AcDbDatabase& db() override { return m_db; }
  int version() const override { return m_version; }
  AcDbObjectId layer(const std::wstring& name, int line) override;
  AcDbObjectId block(const std::wstring& name) override;
  AcDbObjectId idOf(uint64_t handle) override;
  void note(int line, const std::string& message) override { m_report.note(line, message); }
  std::wstring proxyClassName(const DxfRawRecord& record) override;
  bool insertMakesCycle(const std::wstring& block) override;

 private:
  using Section = DxfDocument::Section;
  void raw(std::size_t i) { m_items->push_back({Part::Raw, std::move(m_doc.records[i]), {}, {}}); }
  std::vector<DxfDrawingRecord::Item>* m_items = nullptr;  // where the section being read goes
  void assignKnownHandles();
  void reserveHandles();
  void readHeader(std::size_t i);
  void readTables(const Section& s);
  void readLayer(DxfRawRecord& r);
  void readBlockRecord(DxfRawRecord& r);
  void prepareBlocks(const Section& s);
  void readBlocks(const Section& s);
  // Reads the entities of records [begin, end) into block (null: each by its
  // owner, model space by default); their ids go to order when given.
  void readEntities(std::size_t begin, std::size_t end, AcDbObjectId block, std::vector<AcDbObjectId>* order);
  AcDbObjectId readEntity(DxfObjectRecord& rec, AcDbObjectId block);
  void readObjects(const Section& s);
  void linkObjects();
  void ensureBasics();
  void makeImplicit();
  AcDbObjectId makeSpace(const wchar_t* name);
  void finish();

  // The record an object holds, to fill in (blocks get theirs in two steps).
  DxfObjectRecord* recordOf(AcDbObject* obj);

  DxfDocument& m_doc;
  AcDbDatabase& m_db;
  DxfReport& m_report;
  std::unique_ptr<DxfDrawingRecord> m_out;
  int m_version = 1009;
  AcDbObjectId m_modelSpace, m_paperSpace;
  std::vector<AcDbObjectId> m_filled;   // objects filled from the file
  std::set<std::wstring> m_madeLayers;  // folded names of layers made for entities that named them
  std::vector<std::pair<AcDbObjectId, const DxfObjectRecord*>> m_objects;  // objects section, in order
  std::wstring m_clayer;
  std::unordered_map<std::wstring, AcDbObjectId> m_layerIds;           // layers by the names entities give
  std::unique_ptr<DxfOpened<AcDbBlockTableRecord>> m_openBlock;      // the block entities are added to
  AcDbObjectId m_openBlockId;
  std::unordered_map<std::string, std::wstring> m_classes;  // record name -> class name, from CLASSES
  // Blocks by folded name -> their strongly connected component in the graph of
  // references between blocks (a reference within one can close a circle),
  // and the order in which the file names them.
  std::unordered_map<std::wstring, std::pair<std::size_t, std::size_t>> m_component;
  std::wstring m_reading;  // folded name of the block whose entities are being read
  void findBlockReach(const Section& s);
};

void Reader::findBlockReach(const Section& s) {
  // Blocks and the blocks their references name, by folded name.
  std::unordered_map<std::wstring, std::size_t> index;
  std::vector<std::vector<std::size_t>> edges;
  auto node = [&](const std::wstring& name) {
    auto [it, added] = index.emplace(name, edges.size());
    if (added) edges.emplace_back();
    return it->second;
  };
  std::size_t current = SIZE_MAX;
  for (std::size_t i = s.begin + 1; i < s.end; ++i) {
    const DxfRawRecord& r = m_doc.records[i];
    const std::string_view type = r.type();
    if (type == "BLOCK")
      current = node(FoldSymbolName(NameIn(r, "AcDbBlockBegin")));
    else if (type == "ENDBLK")
      current = SIZE_MAX;
    else if ((type == "INSERT" || type == "ACAD_TABLE") && current != SIZE_MAX) {
      // Named first: naming a block may grow the edge lists.
      const std::size_t target =
          node(FoldSymbolName(type == "INSERT" ? NameIn(r, "AcDbBlockReference", "AcDbMInsertBlock")
                                               : NameIn(r, "AcDbBlockReference", "AcDbTable")));
      edges[current].push_back(target);
    }
  }
  // Blocks that reach each other through references are one strongly
  // connected component (Tarjan's algorithm, without recursion: chains of
  // nested blocks may be long).
  const std::size_t n = edges.size();
  std::vector<std::size_t> order(n, SIZE_MAX), low(n, 0), component(n, SIZE_MAX), stack;
  std::vector<bool> onStack(n, false);
  std::size_t counter = 0, components = 0;
  struct Frame {
    std::size_t v, next;
  };
  for (std::size_t root = 0; root < n; ++root) {
    if (order[root] != SIZE_MAX) continue;
    std::vector<Frame> frames{{root, 0}};
    order[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
      Frame& f = frames.back();
      if (f.next < edges[f.v].size()) {
        const std::size_t w = edges[f.v][f.next++];
        if (order[w] == SIZE_MAX) {
          order[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          frames.push_back({w, 0});
        } else if (onStack[w]) {
          low[f.v] = std::min(low[f.v], order[w]);
        }
        continue;
      }
      const std::size_t v = f.v;
      if (low[v] == order[v]) {
        std::size_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          component[w] = components;
        } while (w != v);
        ++components;
      }
      frames.pop_back();
      if (!frames.empty()) low[frames.back().v] = std::min(low[frames.back().v], low[v]);
    }
  }
  for (const auto& [name, v] : index) m_component[name] = {component[v], v};
}

bool Reader::insertMakesCycle(const std::wstring& block) {
  if (m_reading.empty()) return false;
  const std::wstring target = FoldSymbolName(block);
  if (target == m_reading) return true;
  // Within a circle of blocks, references to blocks defined later are kept:
  // they cannot close it again.
  auto a = m_component.find(target), b = m_component.find(m_reading);
  return a != m_component.end() && b != m_component.end() && a->second.first == b->second.first &&
         a->second.second <= b->second.second;
}

// Class names of the record types R12 files use, which carry no subclass markers.
constexpr std::pair<std::string_view, const wchar_t*> kBuiltInClasses[] = {
    {"SOLID", L"AcDbSolid"},    {"TRACE", L"AcDbTrace"},   {"3DFACE", L"AcDbFace"},
    {"SHAPE", L"AcDbShape"},    {"ATTDEF", L"AcDbAttributeDefinition"},
    {"DIMENSION", L"AcDbDimension"}, {"VIEWPORT", L"AcDbViewport"}, {"MTEXT", L"AcDbMText"},
    {"SPLINE", L"AcDbSpline"},  {"POLYLINE", L"AcDbPolygonMesh"}, {"INSERT", L"AcDbBlockReference"},
};

std::wstring Reader::proxyClassName(const DxfRawRecord& r) {
  const std::string type(r.type());
  if (auto it = m_classes.find(type); it != m_classes.end()) return it->second;
  // The last subclass marker names the most derived class.
  std::string_view last;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r.code(i) == 1001) break;
    if (r.code(i) == 100) last = TrimDxfValue(r.value(i));
  }
  if (!last.empty() && last != "AcDbEntity") return DxfTextToWide(last);
  for (auto [name, cls] : kBuiltInClasses)
    if (name == type) return cls;
  // A proxy of an application that is not there.
  return L"AcDbZombieEntity";
}

AcDbObjectId Reader::idOf(uint64_t handle) {
  AcDbObjectId id;
  if (handle != 0) m_db.getAcDbObjectId(id, true, AcDbHandle(handle));
  return id;
}

AcDbObjectId Reader::block(const std::wstring& name) {
  AcDbObjectId id;
  // The table knows names up to their first NUL: "*Model_Space\0" would find
  // model space and put the file's block there under a name that is not its
  // own. A name with a NUL names no block.
  if (name.find(L'\0') != std::wstring::npos) return id;
  DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForRead);
  if (table) table->getAt(name.c_str(), id);
  return id;
}

AcDbObjectId Reader::layer(const std::wstring& given, int line) {
  const std::wstring name = given.empty() ? L"0" : given;
  // Entities name a few layers many times.
  if (auto cached = m_layerIds.find(name); cached != m_layerIds.end() && !cached->second.isErased())
    return cached->second;
  AcDbObjectId id;
  {
    DxfOpened<AcDbLayerTable> table(m_db.layerTableId(), AcDb::kForRead);
    if (table && table->getAt(name.c_str(), id) == Acad::eOk) {
      m_layerIds[name] = id;
      return id;
    }
  }
  bool made = false;
  {
    DxfOpened<AcDbLayerTable> table(m_db.layerTableId(), AcDb::kForWrite);
    if (!table) return id;
    auto rec = std::make_unique<AcDbLayerTableRecord>();
    if (rec->setName(name.c_str()) == Acad::eOk && table->add(id, rec.get()) == Acad::eOk) {
      rec.release()->close();
      made = true;
    }
  }
  // A name no layer may have: the entity goes to layer 0.
  if (!made) return name == L"0" ? AcDbObjectId() : layer(L"0", line);
  m_layerIds[name] = id;
  // Layer 0 every drawing has, defined or not.
  if (name != L"0" && m_madeLayers.insert(FoldSymbolName(name)).second)
    note(line, "layer \"" + Narrow(name) + "\" is not defined in the file; it was added");
  return id;
}

DxfObjectRecord* Reader::recordOf(AcDbObject* obj) {
  auto* rec = dynamic_cast<DxfObjectRecord*>(obj->dxfRecord());
  if (!rec) {
    obj->setDxfRecord(std::make_unique<DxfObjectRecord>());
    rec = static_cast<DxfObjectRecord*>(obj->dxfRecord());
  }
  return rec;
}

// The objects every database has from the start take the file's handles for
// them: the layer and block tables and the named-object dictionary.
void Reader::assignKnownHandles() {
  for (const Section& s : m_doc.sections) {
    if (s.name == "TABLES") {
      for (std::size_t i = s.begin + 1; i < s.end; ++i) {
        const DxfRawRecord& r = m_doc.records[i];
        if (r.type() != "TABLE") continue;
        const std::string_view name = TrimDxfValue(First(r, 2).value_or(""));
        auto h = HandleOf(r);
        if (!h || !*h) continue;
        if (name == "LAYER") m_db.assignHandle(m_db.layerTableId(), AcDbHandle(*h));
        if (name == "BLOCK_RECORD") m_db.assignHandle(m_db.blockTableId(), AcDbHandle(*h));
      }
    } else if (s.name == "OBJECTS") {
      for (std::size_t i = s.begin + 1; i < s.end; ++i) {
        const DxfRawRecord& r = m_doc.records[i];
        if (IsRootDictionary(r)) {
          if (auto h = HandleOf(r); h && *h) m_db.assignHandle(m_db.namedObjectsDictionaryId(), AcDbHandle(*h));
          break;
        }
      }
    }
  }
}

// Every handle the file uses is taken before anything is read, so that an
// object the database makes while reading (a missing layer) cannot get a
// handle that a raw record holds.
//
// New handles also start above every handle the file refers to, so that a
// reference to an object that is not there never comes to name a new one.
void Reader::reserveHandles() {
  uint64_t highest = 0;
  for (const DxfRawRecord& r : m_doc.records) {
    if (r.type() == "SECTION") continue;  // the header's $HANDSEED is no handle of a record
    if (auto h = HandleOf(r); h && *h != 0) idOf(*h);
    for (std::size_t i = 0; i < r.size(); ++i) {
      const int c = r.code(i);
      if (c == 5 || c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481 || c == 1005)
        if (auto h = ParseDxfHandle(r.value(i)); h && *h < (uint64_t{1} << 62)) highest = std::max(highest, *h);
    }
  }
  m_db.setHandseed(AcDbHandle(highest + 1));
}

// The version a file without a usable $ACADVER was written in: R2000 when it
// has what R12 knows nothing of (subclass markers, objects, block records).
int InferVersion(const DxfDocument& doc) {
  const int v = DxfVersionNumber(doc.header("$ACADVER", 1).value_or(""));
  if (v >= 1006 && v <= 1100) return v;
  if (doc.section("OBJECTS")) return 1015;
  for (const DxfRawRecord& r : doc.records)
    if (r.find(100) != DxfRawRecord::npos) return 1015;
  return 1009;
}

void Reader::run() {
  m_version = InferVersion(m_doc);
  m_out->format = m_doc.format;
  m_out->codePage = m_doc.codePage;
  m_out->version = m_version;
  assignKnownHandles();
  reserveHandles();
  makeImplicit();
  // Sections are read tables first, whatever order the file has them in:
  // entities name layers and blocks. Their outlines go back in file order.
  const std::vector<Section> sections = m_doc.sections;
  std::vector<std::vector<DxfDrawingRecord::Item>> parts(sections.size() + 1);
  std::vector<std::size_t> order;
  // The classes come first too: they name the class of a proxy entity
  // wherever it stands.
  for (std::size_t k = 0; k < sections.size(); ++k)
    if (sections[k].name == "CLASSES") order.push_back(k);
  for (std::size_t k = 0; k < sections.size(); ++k)
    if (sections[k].name == "TABLES") order.push_back(k);
  for (std::size_t k = 0; k < sections.size(); ++k)
    if (sections[k].name != "TABLES" && sections[k].name != "CLASSES") order.push_back(k);
  bool prepared = false, headerRead = false;
  for (std::size_t k : order) {
    const Section& s = sections[k];
    m_items = &parts[k];
    // Records before the section (comments) go with it.
    for (std::size_t i = k == 0 ? 0 : sections[k - 1].end + 1; i < s.begin; ++i) raw(i);
    if ((s.name == "BLOCKS" || s.name == "ENTITIES") && !prepared) {
      // Every block exists before any entity is read: entities name blocks
      // (an INSERT) that may be defined after them.
      for (const Section& b : sections)
        if (b.name == "BLOCKS") {
          prepareBlocks(b);
          findBlockReach(b);
        }
      ensureBasics();
      prepared = true;
    }
    if (s.name == "HEADER" && !headerRead) {  // a second one is kept as it stands
      headerRead = true;
      readHeader(s.begin);
      for (std::size_t i = s.begin + 1; i <= s.end; ++i) raw(i);
    } else if (s.name == "TABLES") {
      readTables(s);
    } else if (s.name == "BLOCKS") {
      readBlocks(s);
    } else if (s.name == "ENTITIES") {
      raw(s.begin);
      DxfDrawingRecord::Item item{Part::Entities, {}, {}, {}};
      readEntities(s.begin + 1, s.end, AcDbObjectId(), &item.ids);
      m_items->push_back(std::move(item));
      raw(s.end);
    } else if (s.name == "OBJECTS") {
      readObjects(s);
    } else if (s.name == "CLASSES") {
      for (std::size_t i = s.begin; i <= s.end; ++i) {
        const DxfRawRecord& r = m_doc.records[i];
        auto record = First(r, 1), cls = First(r, 2);
        if (r.type() == "CLASS" && record && cls) m_classes[std::string(TrimDxfValue(*record))] = DxfTextToWide(TrimDxfValue(*cls));
        raw(i);
      }
    } else {
      for (std::size_t i = s.begin; i <= s.end; ++i) raw(i);
    }
  }
  m_items = &parts.back();
  for (std::size_t i = sections.empty() ? 0 : sections.back().end + 1; i < m_doc.records.size(); ++i) raw(i);
  for (auto& part : parts)
    for (auto& item : part) m_out->items.push_back(std::move(item));
  ensureBasics();
  linkObjects();
  finish();
}

void Reader::readHeader(std::size_t i) {
  const DxfRawRecord& h = m_doc.records[i];
  if (auto seed = DxfHeaderValue(h, "$HANDSEED", 5))
    if (auto v = ParseDxfHandle(*seed)) m_db.setHandseed(AcDbHandle(*v));
  if (auto l = DxfHeaderValue(h, "$CLAYER", 8)) m_clayer = DxfTextToWide(*l);
  if (auto c = DxfHeaderValue(h, "$CECOLOR", 62)) {
    auto v = ParseDxfInt(*c);
    AcCmColor color;
    if (v && color.setColorIndex(static_cast<std::uint16_t>(std::clamp<int64_t>(*v, 0, 256))) == Acad::eOk)
      m_db.setCecolor(color);
  }
  m_items->push_back({Part::Header, std::move(m_doc.records[i]), {}, {}});
}

void Reader::readTables(const Section& s) {
  raw(s.begin);
  std::size_t i = s.begin + 1;
  while (i < s.end) {
    DxfRawRecord& head = m_doc.records[i];
    if (head.type() != "TABLE") {
      m_report.note(head.firstLine(), Describe(head) + " outside a TABLE; kept as it stands");
      raw(i++);
      continue;
    }
    const std::string name(TrimDxfValue(First(head, 2).value_or("")));
    std::size_t end = i + 1;
    // A table ends at its ENDTAB, or where the next one begins when it has none.
    while (end < s.end && m_doc.records[end].type() != "ENDTAB" && m_doc.records[end].type() != "TABLE") ++end;
    const bool layers = name == "LAYER", blocks = name == "BLOCK_RECORD";
    const bool closed = end < s.end && m_doc.records[end].type() == "ENDTAB";
    const int line = head.firstLine();
    if (!layers && !blocks) {
      for (std::size_t k = i; k < end + (closed ? 1 : 0); ++k) raw(k);
      i = end + (closed ? 1 : 0);
      continue;
    }
    const AcDbObjectId table = layers ? m_db.layerTableId() : m_db.blockTableId();
    raw(i);
    for (std::size_t k = i + 1; k < end; ++k) {
      DxfRawRecord& r = m_doc.records[k];
      const std::string_view type = r.type();
      try {
        if (layers && type == "LAYER") readLayer(r);
        else if (blocks && type == "BLOCK_RECORD") readBlockRecord(r);
        else {
          m_report.note(r.firstLine(), Describe(r) + " in the " + name + " table; kept as it stands");
          m_items->push_back({Part::Raw, std::move(r), {}, {}});
        }
      } catch (const DxfError& e) {
        m_report.note(e.line(), Describe(r) + " left out: " + e.detail());
      }
    }
    m_items->push_back({Part::TableRecords, {}, table, {}});
    if (closed) {
      raw(end++);
    } else {
      m_report.note(line, "the " + name + " table has no ENDTAB");
      m_items->push_back({Part::Raw, DxfRawRecord("ENDTAB"), {}, {}});
    }
    i = end;
  }
  raw(s.end);
}

void Reader::readLayer(DxfRawRecord& r) {
  DxfFieldReader f(r, {"AcDbLayerTableRecord"});
  std::wstring name;
  int flags = 0, colorIndex = 7;
  std::optional<int64_t> rgb;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 2: name = f.text(i); break;
      case 70: flags = static_cast<int>(f.integer(i, -32768, 65535)); break;
      case 62: colorIndex = static_cast<int>(f.integer(i, -256, 256)); break;
      case 420: rgb = f.integer(i, INT32_MIN, UINT32_MAX); break;
      default: break;
    }
  }
  auto rec = std::make_unique<AcDbLayerTableRecord>();
  if (rec->setName(name.c_str()) != Acad::eOk) f.fail(0, "the layer name \"" + Narrow(name) + "\" is not valid");
  rec->setIsOff(colorIndex < 0);
  rec->setIsFrozen(flags & 1);
  rec->setIsLocked(flags & 4);
  AcCmColor color;
  if (rgb) color.setRGB((*rgb >> 16) & 0xFF, (*rgb >> 8) & 0xFF, *rgb & 0xFF);
  else if (color.setColorIndex(static_cast<std::uint16_t>(std::clamp(std::abs(colorIndex), 1, 255))) != Acad::eOk)
    color.setColorIndex(7);
  rec->setColor(color);
  if (auto h = HandleOf(r)) rec->setHandleForAdd(AcDbHandle(*h));
  DxfOpened<AcDbLayerTable> table(m_db.layerTableId(), AcDb::kForWrite);
  AcDbObjectId id;
  Acad::ErrorStatus es = table ? table->add(id, rec.get()) : Acad::eNotOpenForWrite;
  if (es == Acad::eHandleInUse) {
    m_report.note(r.firstLine(), Describe(r) + ": its handle is used twice; given a new one");
    rec->setHandleForAdd(AcDbHandle());
    es = table->add(id, rec.get());
  }
  if (es != Acad::eOk) f.fail(0, "the layer \"" + Narrow(name) + "\" is defined twice");
  AcDbLayerTableRecord* open = rec.release();
  recordOf(open)->main = std::move(r);
  open->close();
  m_filled.push_back(id);
}

void Reader::readBlockRecord(DxfRawRecord& r) {
  DxfFieldReader f(r, {"AcDbBlockTableRecord"});
  std::wstring name;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f.code(i) == 2) name = f.text(i);
  AcDbObjectId id = block(name);
  if (!id.isNull()) {
    // Made already by the BLOCKS pre-pass: the table entry completes it.
    DxfOpened<AcDbBlockTableRecord> btr(id, AcDb::kForWrite);
    if (!btr) f.fail(0, "the block record \"" + Narrow(name) + "\" cannot be opened");
    if (!recordOf(btr.get())->main.empty()) f.fail(0, "the block \"" + Narrow(name) + "\" is defined twice");
    if (auto h = HandleOf(r)) m_db.assignHandle(id, AcDbHandle(*h));
    recordOf(btr.get())->main = std::move(r);
    return;
  }
  auto rec = std::make_unique<AcDbBlockTableRecord>();
  if (rec->setName(name.c_str()) != Acad::eOk) f.fail(0, "the block name \"" + Narrow(name) + "\" is not valid");
  if (auto h = HandleOf(r)) rec->setHandleForAdd(AcDbHandle(*h));
  DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForWrite);
  Acad::ErrorStatus es = table ? table->add(id, rec.get()) : Acad::eNotOpenForWrite;
  if (es == Acad::eHandleInUse) {
    m_report.note(r.firstLine(), Describe(r) + ": its handle is used twice; given a new one");
    rec->setHandleForAdd(AcDbHandle());
    es = table->add(id, rec.get());
  }
  if (es != Acad::eOk) f.fail(0, "the block \"" + Narrow(name) + "\" cannot be added");
  AcDbBlockTableRecord* open = rec.release();
  recordOf(open)->main = std::move(r);
  open->close();
  m_filled.push_back(id);
}

// Makes a block table record for every BLOCK, so that references to blocks
// defined later (and drawings without a BLOCK_RECORD table) resolve.
void Reader::prepareBlocks(const Section& s) {
  for (std::size_t i = s.begin + 1; i < s.end; ++i) {
    const DxfRawRecord& r = m_doc.records[i];
    if (r.type() != "BLOCK") continue;
    std::wstring name = NameIn(r, "AcDbBlockBegin");
    if (name.empty() || name.find(L'\0') != std::wstring::npos || !block(name).isNull()) continue;
    auto rec = std::make_unique<AcDbBlockTableRecord>();
    if (rec->setName(name.c_str()) != Acad::eOk) continue;  // reported when the block is read
    DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForWrite);
    AcDbObjectId id;
    if (!table || table->add(id, rec.get()) != Acad::eOk) continue;
    rec.release()->close();
    m_filled.push_back(id);
  }
}

void Reader::readBlocks(const Section& s) {
  raw(s.begin);
  DxfDrawingRecord::Item blocks{Part::Blocks, {}, {}, {}};
  std::size_t i = s.begin + 1;
  while (i < s.end) {
    DxfRawRecord& r = m_doc.records[i];
    if (r.type() != "BLOCK") {
      m_report.note(r.firstLine(), Describe(r) + " outside a BLOCK is left out");
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < s.end && m_doc.records[end].type() != "ENDBLK" && m_doc.records[end].type() != "BLOCK") ++end;
    DxfFieldReader f(r, {"AcDbBlockBegin"});
    const std::wstring name = NameIn(r, "AcDbBlockBegin");
    AcGePoint3d origin;
    int flags = 0;
    try {
      for (std::size_t k = 0; k < f.size(); ++k) {
        switch (f.code(k)) {
          case 70: flags = static_cast<int>(f.integer(k, -32768, 65535)); break;
          case 10: origin.x = f.real(k); break;
          case 20: origin.y = f.real(k); break;
          case 30: origin.z = f.real(k); break;
          default: break;
        }
      }
    } catch (const DxfError& e) {
      m_report.note(e.line(), "block \"" + Narrow(name) + "\": " + e.detail() + "; its base point is taken as read so far");
    }
    const bool hasEnd = end < s.end && m_doc.records[end].type() == "ENDBLK";
    const AcDbObjectId id = block(name);
    {
      DxfOpened<AcDbBlockTableRecord> btr(id, AcDb::kForWrite);
      if (!btr || !recordOf(btr.get())->blockBegin.empty()) {
        m_report.note(r.firstLine(), "block \"" + Narrow(name) + "\" " +
                                         (btr ? "is defined twice" : "has a name that is not valid") +
                                         "; left out with its entities");
        i = hasEnd ? end + 1 : end;
        continue;
      }
      btr->setOrigin(origin);
      btr->setIsFromExternalReference(flags & 4);
      DxfObjectRecord* rec = recordOf(btr.get());
      rec->blockBegin = std::move(r);
      if (hasEnd) {
        rec->blockEnd = std::move(m_doc.records[end]);
      } else {
        m_report.note(rec->blockBegin.firstLine(), "block \"" + Narrow(name) + "\" has no ENDBLK");
        rec->blockEnd = DxfRawRecord("ENDBLK");
      }
    }
    blocks.ids.push_back(id);
    // Model and paper space keep their entities in the ENTITIES section; a
    // writer that puts some here gets them read into the same block.
    m_reading = FoldSymbolName(name);
    readEntities(i + 1, end, id, nullptr);
    m_reading.clear();
    i = hasEnd ? end + 1 : end;
  }
  m_items->push_back(std::move(blocks));
  raw(s.end);
}

void Reader::readEntities(std::size_t begin, std::size_t end, AcDbObjectId block, std::vector<AcDbObjectId>* order) {
  std::size_t i = begin;
  while (i < end) {
    DxfObjectRecord rec;
    rec.main = std::move(m_doc.records[i]);
    const std::string_view type = rec.main.type();
    ++i;
    if (type == "VERTEX" || type == "ATTRIB" || type == "SEQEND") {
      m_report.note(rec.main.firstLine(), Describe(rec.main) + " without the entity it belongs to is left out");
      continue;
    }
    // Records that frame the file are no entities, wherever they stand.
    if (type == "BLOCK" || type == "ENDBLK" || type == "TABLE" || type == "ENDTAB" || type == "SECTION" ||
        type == "ENDSEC" || type == "EOF") {
      m_report.note(rec.main.firstLine(), Describe(rec.main) + " out of place is left out");
      continue;
    }
    // A polyline's vertices and a block reference's attributes follow it.
    const std::string_view follower = type == "POLYLINE" ? "VERTEX" : type == "INSERT" ? "ATTRIB" : "";
    if (!follower.empty()) {
      bool any = false;
      while (i < end && m_doc.records[i].type() == follower) {
        rec.followers.push_back(std::move(m_doc.records[i++]));
        any = true;
      }
      if (i < end && m_doc.records[i].type() == "SEQEND" && (any || type == "POLYLINE")) {
        rec.followers.push_back(std::move(m_doc.records[i++]));
      }
    }
    AcDbObjectId id = readEntity(rec, block);
    if (!id.isNull() && order) order->push_back(id);
  }
  m_openBlock.reset();
}

AcDbObjectId Reader::readEntity(DxfObjectRecord& rec, AcDbObjectId block) {
  const DxfRawRecord& r = rec.main;
  std::unique_ptr<AcDbEntity> entity;
  try {
    const DxfEntityCodec* codec = FindEntityCodec(r.type());
    entity.reset(codec ? codec->read(*this, rec) : ReadProxyEntity(*this, rec));
    if (!entity) return {};
    ReadEntityCommon(*this, r, *entity);
  } catch (const DxfError& e) {
    m_report.note(e.line(), Describe(r) + " left out: " + e.detail());
    return {};
  }
  AcDbObjectId owner = block;
  if (owner.isNull()) {
    // In the ENTITIES section: the owner handle names model or paper space.
    if (auto h = DxfHeadHandle(r, 330)) {
      AcDbObjectId o = idOf(*h);
      if (o == m_modelSpace || o == m_paperSpace) owner = o;
    }
    if (owner.isNull()) {
      auto space = First(r, 67);
      owner = space && ParseDxfInt(*space).value_or(0) == 1 ? m_paperSpace : m_modelSpace;
    }
  }
  if (auto h = HandleOf(r)) entity->setHandleForAdd(AcDbHandle(*h));
  // The block stays open while its entities come one after the other.
  if (!m_openBlock || m_openBlockId != owner) {
    m_openBlock.reset();
    m_openBlock = std::make_unique<DxfOpened<AcDbBlockTableRecord>>(owner, AcDb::kForWrite);
    m_openBlockId = owner;
  }
  DxfOpened<AcDbBlockTableRecord>& btr = *m_openBlock;
  AcDbObjectId id;
  Acad::ErrorStatus es = btr ? btr->appendAcDbEntity(id, entity.get()) : Acad::eNotOpenForWrite;
  if (es == Acad::eHandleInUse) {
    m_report.note(r.firstLine(), Describe(r) + ": its handle is used twice; given a new one");
    entity->setHandleForAdd(AcDbHandle());
    es = btr->appendAcDbEntity(id, entity.get());
  }
  if (es != Acad::eOk) {
    m_report.note(r.firstLine(), Describe(r) + " left out: it cannot be added to its block");
    return {};
  }
  AcDbEntity* open = entity.release();
  open->setDxfRecord(std::make_unique<DxfObjectRecord>(std::move(rec)));
  open->close();
  m_filled.push_back(id);
  return id;
}

void Reader::readObjects(const Section& s) {
  raw(s.begin);
  DxfDrawingRecord::Item item{Part::Objects, {}, {}, {}};
  bool rootSeen = false;
  for (std::size_t i = s.begin + 1; i < s.end; ++i) {
    DxfRawRecord& r = m_doc.records[i];
    const std::string_view type = r.type();
    const auto handle = HandleOf(r);
    if (!rootSeen && IsRootDictionary(r)) {
      rootSeen = true;
      const AcDbObjectId id = m_db.namedObjectsDictionaryId();
      DxfOpened<AcDbDictionary> dict(id, AcDb::kForWrite);
      if (dict) recordOf(dict.get())->main = std::move(r);
      item.ids.push_back(id);
      m_filled.push_back(id);
      continue;
    }
    std::unique_ptr<AcDbObject> obj;
    if (type == "DICTIONARY") obj = std::make_unique<AcDbDictionary>();
    else if (type == "GROUP") obj = std::make_unique<AcDbGroup>();
    else obj = std::make_unique<AcDbObject>();
    if (handle && *handle) obj->setHandleForAdd(AcDbHandle(*handle));
    AcDbObjectId id;
    Acad::ErrorStatus es = m_db.addAcDbObject(id, obj.get());
    if (es == Acad::eHandleInUse) {
      m_report.note(r.firstLine(), Describe(r) + ": its handle is used twice; given a new one");
      obj->setHandleForAdd(AcDbHandle());
      es = m_db.addAcDbObject(id, obj.get());
    }
    if (es != Acad::eOk) {
      m_report.note(r.firstLine(), Describe(r) + " left out: it cannot be added");
      continue;
    }
    AcDbObject* open = obj.release();
    recordOf(open)->main = std::move(r);
    open->close();
    item.ids.push_back(id);
    m_filled.push_back(id);
  }
  for (AcDbObjectId id : item.ids) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) == Acad::eOk) {
      m_objects.emplace_back(id, DxfRecordOf(obj));
      obj->close();
    }
  }
  m_items->push_back(std::move(item));
  raw(s.end);
}

// Dictionary entries, owners and group members, once every object exists.
void Reader::linkObjects() {
  // Dictionaries hold objects of the objects section only: an entry naming an
  // entity or a table record would take it from its owner.
  std::unordered_set<AcDbObjectId> objects;
  for (auto [id, rec] : m_objects) objects.insert(id);
  for (auto [id, rec] : m_objects) {
    if (!rec) continue;
    const DxfRawRecord& r = rec->main;
    const std::string_view type = r.type();
    DxfFieldReader f(r, {type == "GROUP" ? "AcDbGroup" : "AcDbDictionary"});
    try {
      if (type == "DICTIONARY") {
        DxfOpened<AcDbDictionary> dict(id, AcDb::kForWrite);
        if (!dict) continue;
        std::wstring key;
        bool haveKey = false;
        for (std::size_t i = 0; i < f.size(); ++i) {
          if (f.code(i) == 3) {
            key = f.text(i);
            haveKey = true;
            continue;
          }
          if ((f.code(i) != 350 && f.code(i) != 360) || !haveKey) continue;
          haveKey = false;
          auto h = ParseDxfHandle(f.value(i));
          AcDbObjectId entry;
          if (!h || m_db.getAcDbObjectId(entry, false, AcDbHandle(*h)) != Acad::eOk || !entry.isValid() ||
              !objects.count(entry))
            continue;
          if (dict->has(key.c_str())) {
            m_report.note(f.line(i), "dictionary " + Describe(r) + ": the key \"" + Narrow(key) +
                                         "\" is used twice; the second entry is not read");
            continue;
          }
          // A dictionary cannot hold the named-object dictionary or one that
          // holds it (the file would make owners go round in a circle).
          bool ancestor = entry == m_db.namedObjectsDictionaryId();
          AcDbObjectId up = id;
          for (int depth = 0; depth < 64 && !ancestor && !up.isNull(); ++depth) {
            ancestor = up == entry;
            AcDbObject* o = nullptr;
            if (up == id) {
              up = dict->ownerId();
            } else if (acdbOpenAcDbObject(o, up, AcDb::kForRead) == Acad::eOk) {
              up = o->ownerId();
              o->close();
            } else {
              break;
            }
          }
          if (ancestor) {
            m_report.note(f.line(i), "dictionary " + Describe(r) + ": the entry \"" + Narrow(key) +
                                         "\" would own its own owner; it is not read");
            continue;
          }
          AcDbObject* obj = nullptr;
          if (acdbOpenAcDbObject(obj, entry, AcDb::kForWrite) != Acad::eOk) continue;
          // An object one entry holds already (in this dictionary or another)
          // stays there: it would be listed twice, and written twice.
          if (!obj->ownerId().isNull()) {
            obj->close();
            m_report.note(f.line(i), "dictionary " + Describe(r) + ": the entry \"" + Narrow(key) +
                                         "\" names an object another entry holds; it is not read");
            continue;
          }
          AcDbObjectId set;
          dict->setAt(key.c_str(), obj, set);
          obj->close();
        }
      } else if (type == "GROUP") {
        DxfOpened<AcDbGroup> group(id, AcDb::kForWrite);
        if (!group) continue;
        for (std::size_t i = 0; i < f.size(); ++i) {
          switch (f.code(i)) {
            case 300: group->setDescription(f.text(i).c_str()); break;
            case 70: if (f.integer(i, -32768, 65535) & 1) group->setAnonymous(); break;
            case 71: group->setSelectable(f.integer(i, -32768, 65535) != 0); break;
            case 340: {
              AcDbObjectId member;
              auto h = ParseDxfHandle(f.value(i));
              if (h && m_db.getAcDbObjectId(member, false, AcDbHandle(*h)) == Acad::eOk && member.isValid())
                group->append(member);
              break;
            }
            default: break;
          }
        }
      }
    } catch (const DxfError& e) {
      m_report.note(e.line(), Describe(r) + ": " + e.detail() + "; read as far as it goes");
    }
  }
  // Objects no dictionary took keep the owner their record names.
  for (auto [id, rec] : m_objects) {
    if (!rec || id == m_db.namedObjectsDictionaryId()) continue;
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (obj->ownerId().isNull())
      if (auto h = DxfHeadHandle(rec->main, 330); h && *h) obj->setOwnerId(idOf(*h));
    obj->close();
  }
}

// What every drawing has: model and paper space and layer 0.
// What every drawing has and this file does not define is made before
// anything is read, so that it stands first however often the drawing is
// saved and read (it is not written while unchanged).
void Reader::makeImplicit() {
  bool layer0 = false, model = false, paper = false;
  const std::wstring modelName = FoldSymbolName(ACDB_MODEL_SPACE), paperName = FoldSymbolName(ACDB_PAPER_SPACE);
  // Where the reader takes them from: the LAYER and BLOCK_RECORD tables, the
  // BLOCKS section; names as it reads them, untrimmed.
  auto name = [](const DxfRawRecord& r, std::string_view subclass) { return FoldSymbolName(NameIn(r, subclass)); };
  for (const Section& s : m_doc.sections) {
    std::string_view table;
    for (std::size_t i = s.begin + 1; i < s.end; ++i) {
      const DxfRawRecord& r = m_doc.records[i];
      const std::string_view type = r.type();
      if (s.name == "TABLES") {
        if (type == "TABLE") table = TrimDxfValue(First(r, 2).value_or(""));
        else if (type == "ENDTAB") table = {};
        else if (type == "LAYER" && table == "LAYER") layer0 = layer0 || name(r, "AcDbLayerTableRecord") == L"0";
        else if (type == "BLOCK_RECORD" && table == "BLOCK_RECORD") {
          model = model || name(r, "AcDbBlockTableRecord") == modelName;
          paper = paper || name(r, "AcDbBlockTableRecord") == paperName;
        }
      } else if (s.name == "BLOCKS" && type == "BLOCK") {
        const std::wstring n = name(r, "AcDbBlockBegin");
        model = model || n == modelName;
        paper = paper || n == paperName;
      }
    }
  }
  // Layer 0 made later (its record was left out) is new: it is written, so
  // that the drawing read back has it where this one does.
  if (!layer0) m_out->implicit.push_back(layer(L"0", 0));
  if (!model) m_modelSpace = makeSpace(ACDB_MODEL_SPACE);
  if (!paper) m_paperSpace = makeSpace(ACDB_PAPER_SPACE);
}

AcDbObjectId Reader::makeSpace(const wchar_t* name) {
  AcDbObjectId id = block(name);
  if (!id.isNull()) return id;
  DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForWrite);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name);
  if (!table || table->add(id, rec) != Acad::eOk) {
    delete rec;
    return AcDbObjectId();
  }
  rec->close();
  m_out->implicit.push_back(id);
  return id;
}

void Reader::ensureBasics() {
  if (m_modelSpace.isNull()) m_modelSpace = makeSpace(ACDB_MODEL_SPACE);
  if (m_paperSpace.isNull()) m_paperSpace = makeSpace(ACDB_PAPER_SPACE);
  layer(L"0", 0);
}

void Reader::finish() {
  if (!m_clayer.empty()) {
    AcDbObjectId id;
    DxfOpened<AcDbLayerTable> table(m_db.layerTableId(), AcDb::kForRead);
    if (table && table->getAt(m_clayer.c_str(), id) == Acad::eOk) m_db.setClayer(id);
  }
  if (m_db.clayer().isNull()) m_db.setClayer(layer(L"0", 0));
  CompleteDxfOutline(*m_out, m_db);
  // What was read is as the file has it, and so is what every drawing has
  // without the file saying it; what else the reader had to make is new.
  m_filled.insert(m_filled.end(), m_out->implicit.begin(), m_out->implicit.end());
  for (AcDbObjectId id : m_filled) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk) continue;
    obj->setModified(false);
    obj->close();
  }
  m_db.setDxfRecord(std::move(m_out));
}

}  // namespace

std::unique_ptr<AcDbDatabase> ReadDxfText(std::string_view bytes, DxfReport& report) {
  try {
    DxfDocument doc = DxfDocument::Parse(bytes, report);
    auto db = std::make_unique<AcDbDatabase>(false);
    Reader(doc, *db, report).run();
    return db;
  } catch (const DxfError& e) {
    report.error = e.what();
  } catch (const std::bad_alloc&) {
    report.error = "not enough memory to read the drawing";
  }
  return nullptr;
}

std::unique_ptr<AcDbDatabase> ReadDxfFile(const std::string& path, DxfReport& report) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, report.error)) return nullptr;
  auto db = ReadDxfText(bytes, report);
  if (!db) report.error = path + ": " + report.error;
  return db;
}
