/*
 * Finds the DXF outline kept with a database, builds framing records and fills gaps in an outline.
 * CompleteDxfOutline goes through tables, blocks, entities and objects in turn, and adds a part
 * only where the outline has none. A part goes in just ahead of its section's ENDSEC, and the
 * section itself is made first if needed. Each insertion shifts the later items, so positions are
 * looked up anew each time.
 */
#include "platform/dxf/drawing_record.h"

#include "platform/db/database.h"
#include "platform/dxf/record_fields.h"

// Gives null for a null database, for one without a DXF record and for one whose record is of
// another type.
const DxfDrawingRecord* DxfRecordOf(const AcDbDatabase* db) {
  return db ? dynamic_cast<const DxfDrawingRecord*>(db->dxfRecord()) : nullptr;
}

DxfRawRecord DxfSectionRecord(std::string_view name) {
  DxfRawRecord r("SECTION");
  r.add(2, name);
  return r;
}

DxfRawRecord DxfTableRecord(std::string_view name, uint64_t handle, int count, bool r12) {
  DxfRawRecord r;
  DxfFieldWriter w(r);
  w.text(0, "TABLE");
  w.text(2, name);
  if (!r12) {
    w.handle(5, handle);
    w.handle(330, 0);
    w.text(100, "AcDbSymbolTable");
  }
  w.integer(70, count);
  if (!r12 && name == "DIMSTYLE") {
    w.text(100, "AcDbDimStyleTable");
    w.integer(71, 1);
  }
  return r;
}

void CompleteDxfOutline(DxfDrawingRecord& drawing, AcDbDatabase& db) {
  using Part = DxfDrawingRecord::Part;
  auto& items = drawing.items;
  const bool r12 = drawing.version <= 1009;
  // Only raw items can match, so a HEADER section held as a Header part is not found here.
  auto isSection = [&](std::size_t i, std::string_view name) {
    const DxfRawRecord& r = items[i].raw;
    if (items[i].part != Part::Raw || r.type() != "SECTION") return false;
    const std::size_t k = r.find(2);
    return k != DxfRawRecord::npos && r.value(k) == name;
  };
  auto sectionEnd = [&](std::size_t begin) {
    std::size_t i = begin + 1;
    while (i < items.size() && !(items[i].part == Part::Raw && items[i].raw.type() == "ENDSEC")) ++i;
    return i;
  };
  const std::string_view order[] = {"TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
  // The ENDSEC of the section, made (in the format's order) when missing.
  auto ensureSection = [&](std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (isSection(i, name)) return sectionEnd(i);
    // With no later section to stand before, the new one goes at the end, but ahead of EOF.
    std::size_t at = items.size();
    while (at > 0 && items[at - 1].part == Part::Raw && items[at - 1].raw.type() == "EOF") --at;
    bool later = false, found = false;
    // Looks for the first section that follows name in the format's order. If the outline has only
    // ENTITIES, a new TABLES finds no BLOCKS and is put before ENTITIES.
    for (std::string_view n : order) {
      if (n == name) later = true;
      else if (later)
        for (std::size_t i = 0; i < items.size() && !found; ++i)
          if (isSection(i, n)) {
            at = i;
            found = true;
          }
    }
    // ENDSEC goes in first and SECTION then at the same index, which pushes ENDSEC to at + 1, the
    // position returned.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), {Part::Raw, DxfRawRecord("ENDSEC"), {}, {}});
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), {Part::Raw, DxfSectionRecord(name), {}, {}});
    return at + 1;
  };
  // A null table id matches any item of the part; table records need the id, as layers and blocks
  // share one part.
  auto has = [&](Part part, AcDbObjectId table = {}) {
    for (const auto& item : items)
      if (item.part == part && (table.isNull() || item.table == table)) return true;
    return false;
  };
  auto ensureTable = [&](std::string_view name, AcDbObjectId table) {
    if (has(Part::TableRecords, table)) return;
    const std::size_t end = ensureSection("TABLES");
    const uint64_t handle = r12 ? 0 : table.handle().value();
    // The three items land before ENDSEC in this order: TABLE, the place for the records, ENDTAB.
    // The count of 0 is a start value, as the records are not known here.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(end),
                 {{Part::Raw, DxfTableRecord(name, handle, 0, r12), {}, {}},
                  {Part::TableRecords, {}, table, {}},
                  {Part::Raw, DxfRawRecord("ENDTAB"), {}, {}}});
  };
  ensureTable("LAYER", db.layerTableId());
  if (!r12) ensureTable("BLOCK_RECORD", db.blockTableId());
  auto ensurePart = [&](std::string_view section, Part part, std::vector<AcDbObjectId> ids) {
    if (has(part)) return;
    const std::size_t end = ensureSection(section);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(end), {part, {}, {}, std::move(ids)});
  };
  ensurePart("BLOCKS", Part::Blocks, {});
  ensurePart("ENTITIES", Part::Entities, {});
  // R12 outlines get neither a block record table nor objects. A new objects part starts with the
  // named-object dictionary, the root of the others.
  if (!r12) ensurePart("OBJECTS", Part::Objects, {db.namedObjectsDictionaryId()});
  if (items.empty() || items.back().raw.type() != "EOF") items.push_back({Part::Raw, DxfRawRecord("EOF"), {}, {}});
}
