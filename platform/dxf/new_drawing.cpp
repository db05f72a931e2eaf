/*
 * Fills in the database objects a new drawing needs, then lists the parts of its DXF file in the
 * order they are written. Spaces, layer 0 and layouts are made first, because the outline refers
 * to their ids and handles. Raw items carry finished records, while the other parts mark where
 * header variables, modeled table records, blocks, entities and objects go. The finished outline
 * is handed to the database as the last step.
 */
#include "platform/dxf/new_drawing.h"

#include <functional>

#include "platform/db/block_table.h"
#include "platform/db/database.h"
#include "platform/db/block_table_record.h"
#include "platform/db/dictionary.h"
#include "platform/db/layer_table.h"
#include "platform/db/layer_table_record.h"
#include "platform/dxf/drawing_record.h"
#include "platform/dxf/object_record.h"
#include "platform/dxf/opened.h"
#include "platform/dxf/record_fields.h"

namespace {

using Part = DxfDrawingRecord::Part;

// Collects the outline in m_out while changing m_db. run() moves m_out into the database at its
// end, so a Builder serves for one run.
class Builder {
 public:
  explicit Builder(AcDbDatabase& db) : m_db(db), m_out(std::make_unique<DxfDrawingRecord>()) {}
  void run();

 private:
  // A handle for a record that is no database object.
  uint64_t reserve() {
    AcDbObjectId id;
    // Passing true asks the database to create an id for the seed handle, which takes the handle
    // although no object is opened on it. Reading the seed alone would claim nothing.
    const AcDbHandle h = m_db.handseed();
    m_db.getAcDbObjectId(id, true, h);
    return h.value();
  }
  // A null id becomes handle 0, the DXF form of a pointer to nothing.
  static uint64_t handleOf(AcDbObjectId id) { return id.isNull() ? 0 : id.handle().value(); }
  void raw(DxfRawRecord r) { m_out->items.push_back({Part::Raw, std::move(r), {}, {}}); }
  // fill runs before this returns, so the callers' lambdas can capture their locals by reference.
  DxfRawRecord record(const std::function<void(DxfFieldWriter&)>& fill) {
    DxfRawRecord r;
    DxfFieldWriter w(r);
    fill(w);
    return r;
  }
  void section(const char* name) { raw(DxfSectionRecord(name)); }
  void endSection() { raw(DxfRawRecord("ENDSEC")); }
  // A table head; its records come from fill (raw) or from the database (modeled).
  uint64_t table(const char* name, uint64_t handle, int count, const std::function<void(uint64_t)>& fill = {}) {
    // The head goes out before fill runs, so the entries follow it and can name the table's handle
    // as their owner. endTable() stays a separate call because modeled tables put a TableRecords
    // item in between.
    raw(DxfTableRecord(name, handle, count, false));
    if (fill) fill(handle);
    return handle;
  }
  void endTable() { raw(DxfRawRecord("ENDTAB")); }
  // Writes the opening that the raw table entries share; the caller adds the name and the rest.
  // DIMSTYLE passes 105 because that table uses another code than 5 for its handle.
  void entry(DxfFieldWriter& w, const char* type, const char* subclass, uint64_t table, int handleCode = 5) {
    w.text(0, type);
    w.handle(handleCode, reserve());
    w.handle(330, table);
    w.text(100, "AcDbSymbolTableRecord");
    w.text(100, subclass);
  }
  AcDbObjectId ensureSpace(const wchar_t* name);
  AcDbObjectId addLayout(AcDbDictionary& layouts, const wchar_t* name, int order, AcDbObjectId block);

  AcDbDatabase& m_db;
  std::unique_ptr<DxfDrawingRecord> m_out;
};

// Returns the id of the named block, adding the block if the table lacks it. The id is null if the
// table can't be opened or the add fails.
AcDbObjectId Builder::ensureSpace(const wchar_t* name) {
  AcDbObjectId id;
  DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForWrite);
  if (!table || table->getAt(name, id) == Acad::eOk) return id;
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name);
  if (table->add(id, rec) != Acad::eOk) {
    // A failed add leaves the record with this function, so it is deleted; after a successful one
    // it belongs to the database and is just closed.
    delete rec;
    return {};
  }
  rec->close();
  return id;
}

// A layout: the plot settings the format wants, and the block it shows.
AcDbObjectId Builder::addLayout(AcDbDictionary& layouts, const wchar_t* name, int order, AcDbObjectId block) {
  // A plain AcDbObject stands for the layout, and its content lives wholly in the attached DXF
  // record. It enters the dictionary first, since that yields the id behind the record's own
  // handle in code 5.
  auto* obj = new AcDbObject;
  AcDbObjectId id;
  if (layouts.setAt(name, obj, id) != Acad::eOk) {
    delete obj;
    return {};
  }
  const uint64_t owner = handleOf(layouts.objectId());
  auto rec = std::make_unique<DxfObjectRecord>();
  DxfFieldWriter w(rec->main);
  w.text(0, "LAYOUT");
  w.handle(5, handleOf(id));
  w.text(102, "{ACAD_REACTORS");
  w.handle(330, owner);
  w.text(102, "}");
  w.handle(330, owner);
  w.text(100, "AcDbPlotSettings");
  w.text(1, "");
  w.text(2, "none_device");
  w.text(4, "");
  w.text(6, "");
  for (int code = 40; code <= 49; ++code) w.real(code, 0.0);
  w.real(140, 0.0);
  w.real(141, 0.0);
  w.real(142, 1.0);
  w.real(143, 1.0);
  w.integer(70, 688);
  w.integer(72, 0);
  w.integer(73, 0);
  w.integer(74, 5);
  w.text(7, "");
  w.integer(75, 16);
  w.integer(76, 0);
  w.integer(77, 2);
  w.integer(78, 300);
  w.real(147, 1.0);
  w.real(148, 0.0);
  w.real(149, 0.0);
  // Codes 1, 70 and 76 occur in both halves of this record with different meanings, so the fields
  // must stay behind their own subclass marker.
  w.text(100, "AcDbLayout");
  w.text(1, std::wstring(name));
  w.integer(70, 1);
  w.integer(71, order);
  w.point(10, AcGePoint2d(0, 0));
  w.point(11, AcGePoint2d(420, 297));
  w.point(12, AcGePoint3d(0, 0, 0));
  // The extents start inverted, minimum 1e20 and maximum -1e20, which marks them as empty: the
  // first point merged in replaces both.
  w.point(14, AcGePoint3d(1e20, 1e20, 1e20));
  w.point(15, AcGePoint3d(-1e20, -1e20, -1e20));
  w.real(146, 0.0);
  w.point(13, AcGePoint3d(0, 0, 0));
  w.vector(16, AcGeVector3d(1, 0, 0));
  w.vector(17, AcGeVector3d(0, 1, 0));
  w.integer(76, 0);
  // This 330 comes after the AcDbLayout marker and names the block shown; the earlier ones name
  // the owning dictionary.
  w.handle(330, handleOf(block));
  obj->setDxfRecord(std::move(rec));
  obj->close();
  // The block names its layout.
  DxfOpened<AcDbBlockTableRecord> btr(block, AcDb::kForWrite);
  if (btr) {
    auto brec = std::make_unique<DxfObjectRecord>();
    DxfFieldWriter b(brec->main);
    b.text(0, "BLOCK_RECORD");
    b.handle(5, handleOf(block));
    b.handle(330, handleOf(m_db.blockTableId()));
    b.text(100, "AcDbSymbolTableRecord");
    b.text(100, "AcDbBlockTableRecord");
    // The comparison is by text, as one side is a std::wstring. "Model" gives the model space name
    // and any other layout name the paper space name.
    b.text(2, std::wstring(name == std::wstring(L"Model") ? ACDB_MODEL_SPACE : ACDB_PAPER_SPACE));
    // Closes the loop with the layout's 330: each side names the other by handle.
    b.handle(340, handleOf(id));
    b.integer(70, 0);
    b.integer(280, 1);
    b.integer(281, 0);
    btr->setDxfRecord(std::move(brec));
  }
  return id;
}

// The order matters: the two spaces must exist before addLayout() can point at them, and the
// objects list must be filled before the OBJECTS part takes its copy.
void Builder::run() {
  const AcDbObjectId model = ensureSpace(ACDB_MODEL_SPACE), paper = ensureSpace(ACDB_PAPER_SPACE);
  {
    DxfOpened<AcDbLayerTable> layers(m_db.layerTableId(), AcDb::kForWrite);
    // Layer 0 must exist because $CLAYER below names it as the current layer.
    if (layers && !layers->has(L"0")) {
      auto* zero = new AcDbLayerTableRecord;
      zero->setName(L"0");
      AcDbObjectId id;
      if (layers->add(id, zero) == Acad::eOk) zero->close();
      else delete zero;
    }
  }
  AcDbObjectId groups, layoutDict;
  {
    AcDbDictionary* g = nullptr;
    // The dictionary comes back open, so its id is copied and it is closed at once. If the call
    // fails, groups stays null.
    if (m_db.getGroupDictionary(g, AcDb::kForRead) == Acad::eOk) {
      groups = g->objectId();
      g->close();
    }
  }
  // The named objects dictionary goes first, as the OBJECTS section has to begin with it.
  std::vector<AcDbObjectId> objects{m_db.namedObjectsDictionaryId(), groups};
  {
    DxfOpened<AcDbDictionary> named(m_db.namedObjectsDictionaryId(), AcDb::kForWrite);
    if (named && !named->has(L"ACAD_LAYOUT")) {
      auto* layouts = new AcDbDictionary;
      // The dictionary is added before the layouts are, because addLayout() takes the owner handle
      // from its id. It stays open until both layouts are in.
      if (named->setAt(L"ACAD_LAYOUT", layouts, layoutDict) == Acad::eOk) {
        objects.push_back(layoutDict);
        objects.push_back(addLayout(*layouts, L"Model", 0, model));
        objects.push_back(addLayout(*layouts, L"Layout1", 1, paper));
        layouts->close();
      } else {
        delete layouts;
      }
    }
  }

  // This record brings its own SECTION pair, so section() is not called for it, but endSection()
  // still has to follow.
  m_out->items.push_back({Part::Header, record([&](DxfFieldWriter& w) {
                            w.text(0, "SECTION");
                            w.text(2, "HEADER");
                            w.text(9, "$ACADVER");
                            w.text(1, "AC1032");
                            w.text(9, "$DWGCODEPAGE");
                            w.text(3, "ANSI_1252");
                            w.text(9, "$INSBASE");
                            w.point(10, AcGePoint3d());
                            w.text(9, "$HANDSEED");
                            // The 0 is written before the tables below draw handles through
                            // reserve(), so it is not the next free handle.
                            w.handle(5, 0);
                            w.text(9, "$CLAYER");
                            w.text(8, "0");
                            w.text(9, "$CECOLOR");
                            // Color 256 means by layer.
                            w.integer(62, 256);
                            w.text(9, "$MEASUREMENT");
                            w.integer(70, 1);
                          }),
                          {},
                          {}});
  endSection();
  section("CLASSES");
  endSection();

  section("TABLES");
  // The count passed for a raw table has to match the records its fill writes: one here, three for
  // LTYPE, none for VIEW and UCS.
  table("VPORT", reserve(), 1, [&](uint64_t t) {
    raw(record([&](DxfFieldWriter& w) {
      entry(w, "VPORT", "AcDbViewportTableRecord", t);
      w.text(2, "*Active");
      w.integer(70, 0);
      w.point(10, AcGePoint2d(0, 0));
      w.point(11, AcGePoint2d(1, 1));
      w.point(12, AcGePoint2d(0, 0));
      w.point(13, AcGePoint2d(0, 0));
      w.point(14, AcGePoint2d(1, 1));
      w.point(15, AcGePoint2d(1, 1));
      w.vector(16, AcGeVector3d(0, 0, 1));
      w.point(17, AcGePoint3d());
      w.real(40, 100.0);
      w.real(41, 1.5);
      w.real(42, 50.0);
      w.integer(71, 0);
      w.integer(72, 100);
      w.integer(73, 1);
      w.integer(74, 3);
    }));
  });
  endTable();
  table("LTYPE", reserve(), 3, [&](uint64_t t) {
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"})
      raw(record([&](DxfFieldWriter& w) {
        entry(w, "LTYPE", "AcDbLinetypeTableRecord", t);
        w.text(2, name);
        w.integer(70, 0);
        // string_view makes this a comparison of text instead of pointers.
        w.text(3, std::string_view(name) == "Continuous" ? "Solid line" : "");
        w.integer(72, 65);
        w.integer(73, 0);
        w.real(40, 0.0);
      }));
  });
  endTable();
  // No fill is passed: the TableRecords item that follows names the table whose records belong
  // here, and the head uses that table's real handle.
  table("LAYER", handleOf(m_db.layerTableId()), 1);
  m_out->items.push_back({Part::TableRecords, {}, m_db.layerTableId(), {}});
  endTable();
  table("STYLE", reserve(), 1, [&](uint64_t t) {
    raw(record([&](DxfFieldWriter& w) {
      entry(w, "STYLE", "AcDbTextStyleTableRecord", t);
      w.text(2, "Standard");
      w.integer(70, 0);
      w.real(40, 0.0);
      w.real(41, 1.0);
      w.real(50, 0.0);
      w.integer(71, 0);
      w.real(42, 2.5);
      w.text(3, "txt");
      w.text(4, "");
    }));
  });
  endTable();
  table("VIEW", reserve(), 0);
  endTable();
  table("UCS", reserve(), 0);
  endTable();
  table("APPID", reserve(), 1, [&](uint64_t t) {
    raw(record([&](DxfFieldWriter& w) {
      entry(w, "APPID", "AcDbRegAppTableRecord", t);
      w.text(2, "ACAD");
      w.integer(70, 0);
    }));
  });
  endTable();
  table("DIMSTYLE", reserve(), 1, [&](uint64_t t) {
    raw(record([&](DxfFieldWriter& w) {
      entry(w, "DIMSTYLE", "AcDbDimStyleTableRecord", t, 105);
      w.text(2, "Standard");
      w.integer(70, 0);
    }));
  });
  endTable();
  // The two records counted are model space and paper space.
  table("BLOCK_RECORD", handleOf(m_db.blockTableId()), 2);
  m_out->items.push_back({Part::TableRecords, {}, m_db.blockTableId(), {}});
  endTable();
  endSection();

  section("BLOCKS");
  m_out->items.push_back({Part::Blocks, {}, {}, {}});
  endSection();
  section("ENTITIES");
  m_out->items.push_back({Part::Entities, {}, {}, {}});
  endSection();
  section("OBJECTS");
  m_out->items.push_back({Part::Objects, {}, {}, objects});
  endSection();
  raw(DxfRawRecord("EOF"));
  // m_out is empty after this, so nothing may be added to the outline later.
  m_db.setDxfRecord(std::move(m_out));
}

}  // namespace

void AdoptNewDrawingRecord(AcDbDatabase& db) { Builder(db).run(); }
