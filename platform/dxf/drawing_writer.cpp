// Writing a database as DXF: the drawing record's outline is walked in file
// order; raw parts are written as they stand, and where the file held
// modeled objects the database's current objects are written.

#include <algorithm>
#include <optional>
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
#include "platform/dxf/dxf_out.h"
#include "platform/dxf/entity_common.h"
#include "platform/dxf/file_io.h"
#include "platform/dxf/new_drawing.h"
#include "platform/dxf/object_codecs.h"
#include "platform/dxf/opened.h"
#include "platform/dxf/values.h"
#include "platform/dxf/writer.h"

namespace {

using Part = DxfDrawingRecord::Part;

std::string Narrow(const std::wstring& w) { return WideToDxfText(w); }

// The handles in a record's ACAD_REACTORS group.
std::vector<uint64_t> Reactors(const DxfRawRecord& r) {
  std::vector<uint64_t> out;
  bool in = false;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r.code(i) == 100) break;
    if (r.code(i) == 102) {
      in = r.value(i) == "{ACAD_REACTORS";
      continue;
    }
    if (in && r.code(i) == 330)
      if (auto h = ParseDxfHandle(r.value(i))) out.push_back(*h);
  }
  return out;
}


class Writer final : public DxfWriteContext {
 public:
  Writer(AcDbDatabase& db, const DxfDrawingRecord& drawing, DxfReport& report)
      : m_db(db), m_drawing(drawing), m_report(report) {}

  std::string run();

  AcDbDatabase& db() override { return m_db; }
  int version() const override { return m_drawing.version; }
  uint64_t handleOf(AcDbObjectId id) override { return id.isNull() ? 0 : id.handle().value(); }
  uint64_t newHandle() override {
    AcDbObjectId id;
    AcDbHandle h = m_db.handseed();
    m_db.getAcDbObjectId(id, true, h);
    return h.value();
  }
  std::wstring layerName(AcDbObjectId layer) override;
  std::wstring blockName(AcDbObjectId block) override;
  bool writesObject(AcDbObjectId id) override;

 private:
  bool leftUnsaid(const AcDbObject& obj) const {
    return !obj.isModified() && m_implicit.count(obj.objectId()) && !DxfRecordOf(&obj);
  }
  void prepare();
  void write(const DxfRawRecord& r) { m_text.record(r); }
  void writeTableRecords(AcDbObjectId table);
  void writeBlocks(const std::vector<AcDbObjectId>& ids);
  void writeBlock(AcDbObjectId id);
  void writeEntities(const std::vector<AcDbObjectId>& ids);
  void writeEntity(AcDbObjectId id);
  void writeObjects(const std::vector<AcDbObjectId>& ids);
  void writeObject(AcDbObjectId id);
  void writeHeader(DxfRawRecord header);
  // The record to write: the old one when nothing changed, else the fresh one
  // merged with it.
  const DxfRawRecord& choose(const AcDbObject& obj, const DxfRawRecord* old, DxfRawRecord& fresh,
                             std::span<const DxfOwnedCodes> owned, bool changed);

  AcDbDatabase& m_db;
  const DxfDrawingRecord& m_drawing;
  DxfReport& m_report;
  std::string m_out;
  DxfTextWriter m_text{m_drawing.format, *m_drawing.codePage, m_out};
  std::unordered_set<AcDbObjectId> m_written;
  std::unordered_set<AcDbObjectId> m_writtenBlocks;  // BLOCK ... ENDBLK definitions
  std::unordered_map<AcDbObjectId, std::vector<uint64_t>> m_groupsOf;  // entity -> groups holding it
  AcDbObjectId m_modelSpace, m_paperSpace;
  std::unordered_set<std::string> m_told;  // kinds already reported as not writable
  const std::unordered_set<AcDbObjectId> m_implicit{m_drawing.implicit.begin(), m_drawing.implicit.end()};
};

std::wstring Writer::layerName(AcDbObjectId layer) {
  DxfOpened<AcDbLayerTableRecord> rec(layer, AcDb::kForRead);
  const wchar_t* name = nullptr;
  if (rec && rec->getName(name) == Acad::eOk && name) return name;
  return L"0";
}

std::wstring Writer::blockName(AcDbObjectId block) {
  if (block == m_modelSpace) return ACDB_MODEL_SPACE;
  if (block == m_paperSpace) return ACDB_PAPER_SPACE;
  DxfOpened<AcDbBlockTableRecord> rec(block, AcDb::kForRead);
  const wchar_t* name = nullptr;
  if (rec && rec->getName(name) == Acad::eOk && name) return name;
  return L"";
}

bool Writer::writesObject(AcDbObjectId id) {
  if (!m_implicit.count(id)) return true;
  DxfOpened<AcDbObject> obj(id, AcDb::kForRead);
  return obj && !leftUnsaid(*obj);
}

// Handles for everything first, so that $HANDSEED, written first, is final;
// and which groups hold which entity, for the entities' reactors.
void Writer::prepare() {
  m_modelSpace = m_db.modelSpaceId();
  {
    DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForRead);
    if (table) table->getAt(ACDB_PAPER_SPACE, m_paperSpace);
  }
  AcDbObjectIdArray all;
  m_db.getObjectIds(all);
  for (AcDbObjectId id : all) {
    id.handle();
    if (id.objectClass() != AcDbGroup::desc()) continue;
    DxfOpened<AcDbGroup> group(id, AcDb::kForRead);
    if (!group) continue;
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    for (AcDbObjectId m : members) m_groupsOf[m].push_back(id.handle().value());
  }
}

const DxfRawRecord& Writer::choose(const AcDbObject& obj, const DxfRawRecord* old, DxfRawRecord& fresh,
                                   std::span<const DxfOwnedCodes> owned, bool changed) {
  if (!old || old->empty()) return fresh;
  if (!changed) return *old;
  fresh = MergeDxfRecord(fresh, *old, owned);
  return fresh;
}

std::string Writer::run() {
  prepare();
  m_out.reserve(1 << 20);
  std::size_t headerAt = std::string::npos;
  const DxfRawRecord* header = nullptr;
  for (const DxfDrawingRecord::Item& item : m_drawing.items) {
    switch (item.part) {
      case Part::Raw: write(item.raw); break;
      case Part::Header:
        headerAt = m_out.size();
        header = &item.raw;
        break;
      case Part::TableRecords: writeTableRecords(item.table); break;
      case Part::Blocks: writeBlocks(item.ids); break;
      case Part::Entities: writeEntities(item.ids); break;
      case Part::Objects: writeObjects(item.ids); break;
    }
  }
  if (header) {
    // Written last, when every handle is given, and put in its place.
    std::string body;
    body.swap(m_out);
    writeHeader(*header);
    std::string head;
    head.swap(m_out);
    m_out.reserve(body.size() + head.size());
    m_out.append(body, 0, headerAt);
    m_out.append(head);
    m_out.append(body, headerAt, std::string::npos);
  }
  if (m_drawing.format.bom) m_out.insert(0, "\xEF\xBB\xBF");
  return std::move(m_out);
}

void Writer::writeHeader(DxfRawRecord h) {
  // Variables the file did not have stay out while they say what their
  // absence says (R12 files need no handle seed, the current layer is 0).
  if (DxfHeaderValue(h, "$HANDSEED", 5) || version() > 1009)
    SetDxfHeaderValue(h, "$HANDSEED", 5, FormatDxfHandle(m_db.handseed().value()));
  const std::string clayer = Narrow(layerName(m_db.clayer()));
  if (DxfHeaderValue(h, "$CLAYER", 8).value_or("0") != clayer) SetDxfHeaderValue(h, "$CLAYER", 8, clayer);
  const AcCmColor ce = m_db.cecolor();
  const std::string index = std::to_string(ce.colorIndex());
  auto old = DxfHeaderValue(h, "$CECOLOR", 62);
  if (old ? ParseDxfInt(*old).value_or(-1) != ce.colorIndex() : !ce.isByLayer())
    SetDxfHeaderValue(h, "$CECOLOR", 62, index);
  write(h);
}

void Writer::writeTableRecords(AcDbObjectId tableId) {
  DxfOpened<AcDbSymbolTable> table(tableId, AcDb::kForRead);
  AcDbSymbolTableIterator* it = nullptr;
  if (!table || table->newIterator(it) != Acad::eOk) return;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    writeObject(id);
  }
  delete it;
}

void Writer::writeBlocks(const std::vector<AcDbObjectId>& ids) {
  for (AcDbObjectId id : ids) writeBlock(id);
  DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForRead);
  AcDbBlockTableIterator* it = nullptr;
  if (!table || table->newIterator(it) != Acad::eOk) return;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getRecordId(id);
    writeBlock(id);
  }
  delete it;
}

void Writer::writeBlock(AcDbObjectId id) {
  if (id.isErased() || !m_writtenBlocks.insert(id).second) return;
  DxfOpened<AcDbBlockTableRecord> btr(id, AcDb::kForRead);
  if (!btr) return;
  const DxfObjectRecord* rec = DxfRecordOf(btr.get());
  const bool space = id == m_modelSpace || id == m_paperSpace;
  // R12 drawings define no model or paper space block; one made on reading stays unwritten.
  if (version() <= 1009 && space && (!rec || rec->blockBegin.empty())) return;
  if (leftUnsaid(*btr)) return;
  const DxfRawRecord* begin = rec && !rec->blockBegin.empty() ? &rec->blockBegin : nullptr;
  DxfRawRecord fresh = WriteBlockBegin(*this, *btr, begin);
  write(choose(*btr, begin, fresh, BlockBeginOwnedCodes(), btr->isModified()));
  // Model and paper space entities go to the ENTITIES section.
  if (!space) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (btr->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbObjectId e;
        it->getEntityId(e);
        writeEntity(e);
      }
      delete it;
    }
  }
  write(WriteBlockEnd(*this, *btr, rec && !rec->blockEnd.empty() ? &rec->blockEnd : nullptr));
}

// Model and paper space entities in the order of their blocks, each space
// written up to an entity when the file had that entity next: the file's
// interleaving of the two spaces is kept, and new entities come last.
void Writer::writeEntities(const std::vector<AcDbObjectId>& ids) {
  struct Space {
    std::vector<AcDbObjectId> entities;
    std::size_t next = 0;
  };
  Space spaces[2];
  std::unordered_map<AcDbObjectId, std::pair<int, std::size_t>> where;
  const AcDbObjectId spaceIds[2] = {m_modelSpace, m_paperSpace};
  for (int k = 0; k < 2; ++k) {
    DxfOpened<AcDbBlockTableRecord> btr(spaceIds[k], AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    if (!btr || btr->newIterator(it) != Acad::eOk) continue;
    for (; !it->done(); it->step()) {
      AcDbObjectId e;
      it->getEntityId(e);
      where[e] = {k, spaces[k].entities.size()};
      spaces[k].entities.push_back(e);
    }
    delete it;
  }
  auto upTo = [&](int k, std::size_t end) {
    for (Space& s = spaces[k]; s.next < end; ++s.next) writeEntity(s.entities[s.next]);
  };
  for (AcDbObjectId id : ids)
    if (auto w = where.find(id); w != where.end()) upTo(w->second.first, w->second.second + 1);
  upTo(0, spaces[0].entities.size());
  upTo(1, spaces[1].entities.size());
}

void Writer::writeEntity(AcDbObjectId id) {
  if (id.isNull() || id.isErased() || m_written.count(id)) return;
  DxfOpened<AcDbEntity> e(id, AcDb::kForRead);
  if (!e) return;
  m_written.insert(id);
  const DxfObjectRecord* rec = DxfRecordOf(e.get());
  const DxfRawRecord* old = rec && !rec->main.empty() ? &rec->main : nullptr;

  // Persistent reactors: those of the old record that are no groups, then
  // the groups that hold the entity now.
  std::vector<uint64_t> reactors;
  if (old)
    for (uint64_t h : Reactors(*old)) {
      AcDbObjectId r;
      if (m_db.getAcDbObjectId(r, false, AcDbHandle(h)) == Acad::eOk && r.objectClass() == AcDbGroup::desc())
        continue;
      reactors.push_back(h);
    }
  if (auto g = m_groupsOf.find(id); g != m_groupsOf.end()) reactors.insert(reactors.end(), g->second.begin(), g->second.end());
  // A record that names another handle or another owner than the entity has
  // now is written anew (a handle given twice in the file, an owner it was
  // not read into).
  auto differs = [&](int code, uint64_t now) {
    auto h = old ? DxfHeadHandle(*old, code) : std::nullopt;
    return h && *h != now;
  };
  bool handleMoved = differs(5, handleOf(id)) || differs(330, handleOf(e->ownerId()));
  // From R13 on every entity has its handle in the file.
  if (old && version() > 1009 && !DxfHeadHandle(*old, 5)) handleMoved = true;
  // A record without owner handle tells its space by 67 alone.
  if (old && !DxfHeadHandle(*old, 330) && (e->ownerId() == m_modelSpace || e->ownerId() == m_paperSpace)) {
    const std::size_t i = old->find(67);
    const bool paper = i != DxfRawRecord::npos && ParseDxfInt(old->value(i)).value_or(0) == 1;
    handleMoved = handleMoved || paper != (e->ownerId() == m_paperSpace);
  }
  const bool changed = e->isModified() || handleMoved || !old || Reactors(*old) != reactors;
  if (!changed) {
    write(*old);
    for (const DxfRawRecord& f : rec->followers) write(f);
    return;
  }
  // What the codec (or, for an entity kept as it stands, the common part
  // alone) writes anew, merged with the old record.
  const DxfEntityCodec* codec = FindEntityCodec(e->isA());
  if (!codec && !old) {
    if (m_told.insert(Narrow(e->isA()->name())).second)
      m_report.note(0, Narrow(e->isA()->name()) + " entities cannot be written to DXF and are left out");
    return;
  }
  std::string_view type = codec ? codec->dxfName : old->type();
  if (codec && version() <= 1009) {
    // A record the file itself holds in a newer form than R12 knows (an
    // LWPOLYLINE, a SPLINE in an R12 file) is written anew in that form, with
    // its changes, so it reads back as it was; only new entities take the R12
    // form or, without one, are left out.
    const bool fileHoldsIt = old && old->type() == codec->dxfName;
    if (!codec->r12Name && !fileHoldsIt) {
      if (m_told.insert(std::string(type)).second)
        m_report.note(0, std::string(type) + " entities cannot be kept in an R12 drawing and are left out");
      return;
    }
    if (!fileHoldsIt) type = codec->r12Name;
  }
  DxfRawRecord fresh;
  DxfFieldWriter out(fresh);
  bool marked = codec || !old;
  for (std::size_t i = 0; old && !marked && i < old->size() && old->code(i) != 1001; ++i) marked = old->code(i) == 100;
  WriteEntityCommon(*this, *e, type, reactors, old, out, marked);
  std::vector<DxfRawRecord> followers;
  std::vector<DxfOwnedCodes> owned;
  if (codec) {
    codec->write(*this, *e, rec, out, followers);
    owned = codec->owned;
  } else {
    followers = rec->followers;
  }
  // In R12 records the common codes stand in the head with the rest.
  const DxfOwnedCodes& common = EntityOwnedCodes();
  bool head = false;
  for (DxfOwnedCodes& oc : owned)
    if (oc.marker.empty()) {
      oc.codes.insert(oc.codes.end(), common.codes.begin(), common.codes.end());
      head = true;
    }
  if (!head && !codec) owned.push_back({"", common.codes});
  owned.push_back(common);
  write(old ? MergeDxfRecord(fresh, *old, owned) : fresh);
  for (const DxfRawRecord& f : followers) write(f);
}

void Writer::writeObjects(const std::vector<AcDbObjectId>& ids) {
  for (AcDbObjectId id : ids) writeObject(id);
  // Objects made since the drawing was read: dictionaries, groups.
  AcDbObjectIdArray all;
  m_db.getObjectIds(all);
  for (AcDbObjectId id : all) {
    const AcRxClass* cls = id.objectClass();
    if (cls == AcDbDictionary::desc() || cls == AcDbGroup::desc()) writeObject(id);
  }
}

void Writer::writeObject(AcDbObjectId id) {
  if (id.isNull() || id.isErased() || !m_written.insert(id).second) return;
  AcDbObject* obj = nullptr;
  if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk) return;
  DxfOpened<AcDbObject> closer(obj);
  if (leftUnsaid(*obj)) return;
  const DxfObjectRecord* rec = DxfRecordOf(obj);
  const DxfRawRecord* old = rec && !rec->main.empty() ? &rec->main : nullptr;
  const bool handleMoved = old && old->find(5) != DxfRawRecord::npos &&
                           ParseDxfHandle(old->value(old->find(5))).value_or(0) != handleOf(id);
  const bool changed = obj->isModified() || handleMoved;
  DxfRawRecord fresh;
  if (auto* layer = AcDbLayerTableRecord::cast(obj)) {
    fresh = WriteLayerRecord(*this, *layer, old);
    write(choose(*obj, old, fresh, LayerOwnedCodes(), changed));
  } else if (auto* btr = AcDbBlockTableRecord::cast(obj)) {
    if (version() <= 1009 && !old) return;  // R12 has no block record table
    fresh = WriteBlockTableRecord(*this, *btr, old);
    write(choose(*obj, old, fresh, BlockTableRecordOwnedCodes(), changed));
  } else if (auto* dict = AcDbDictionary::cast(obj)) {
    if (version() <= 1009 && !old) return;  // nor objects
    if (old && old->type() != "DICTIONARY") {
      write(*old);  // a dictionary of another kind, kept as read
      return;
    }
    fresh = WriteDictionary(*this, *dict, old);
    write(choose(*obj, old, fresh, DictionaryOwnedCodes(), changed));
  } else if (auto* group = AcDbGroup::cast(obj)) {
    if (version() <= 1009 && !old) {
      if (m_told.insert("GROUP").second) m_report.note(0, "groups cannot be kept in an R12 drawing and are left out");
      return;
    }
    fresh = WriteGroup(*this, *group, old);
    write(choose(*obj, old, fresh, GroupOwnedCodes(), changed));
  } else if (old) {
    // Kept as read, with the handle it has now.
    const std::size_t h = old->find(5);
    if (handleMoved || (h == DxfRawRecord::npos && version() > 1009)) {
      fresh = *old;
      if (h != DxfRawRecord::npos) fresh.set(h, FormatDxfHandle(handleOf(id)));
      else fresh.insert(1, 5, FormatDxfHandle(handleOf(id)));
      write(fresh);
    } else {
      write(*old);
    }
  }
}

}  // namespace

std::string WriteDxfText(AcDbDatabase& db, DxfReport& report) {
  if (!DxfRecordOf(&db)) AdoptNewDrawingRecord(db);
  const DxfDrawingRecord* drawing = DxfRecordOf(&db);
  if (!drawing) {
    report.error = "the drawing has no DXF outline";
    return {};
  }
  return Writer(db, *drawing, report).run();
}

bool WriteDxfFile(AcDbDatabase& db, const std::string& path, DxfReport& report) {
  std::string text;
  try {
    text = WriteDxfText(db, report);
  } catch (const std::bad_alloc&) {
    report.error = "not enough memory to write the drawing";
  }
  if (!report.ok()) return false;
  return SaveFileAtomically(path, text, report.error);
}
