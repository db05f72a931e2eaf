/*
 * Gathers the entities a run works on as clones outside the drawing, filed in an InputEntityMap
 * under the id they came from. CollectSelectedEntities turns a selection into ids, and
 * CollectEntities parts them into block references and the rest. The rest is exploded down to
 * supported simple kinds and cloned. References are copied into a temporary block, taken apart
 * there level by level and cloned out, so EnsureTempBlock has to set TempBlockId before they can
 * be expanded. Objects held by a drawing are closed, while those held by none are deleted or
 * passed on.
 */
#include "host/collection.h"

#include <cstdio>
#include <cwctype>
#include <deque>
#include <exception>
#include <memory>

#include "engine/cancellation.h"
#include "engine/status.h"
#include "host/input_entity_map.h"
#include "host/messages.h"
#include "host/processing_context.h"
#include "platform/db/acut_string.h"
#include "platform/db/arc.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/database.h"
#include "platform/db/doc_lock.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/entity.h"
#include "platform/db/host_services.h"
#include "platform/db/id_mapping.h"
#include "platform/db/line.h"
#include "platform/db/mline.h"
#include "platform/db/mpolygon.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "platform/db/polyline3d.h"
#include "platform/db/region.h"
#include "platform/db/spline.h"
#include "platform/db/table.h"
#include "platform/ed/ads.h"
#include "platform/ed/selection_set.h"
#include "platform/win/debug_output.h"

const std::wstring TempBlockName = L"Tnd_Tmp_Btr_1";
// Set by EnsureTempBlock. While it is null or invalid, clearing, collecting and expanding return
// without doing anything.
AcDbObjectId TempBlockId;
std::vector<std::wstring> ExtraExplodeClassNames;

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The format has to take exactly one long long, as in %lld. A text that outgrows the 128
// characters does not fit the buffer, so formats are kept short.
void Trace(const wchar_t* format, long long value) {
  wchar_t text[128];
  std::swprintf(text, sizeof text / sizeof text[0], format, value);
  OutputDebugStringW(text);
}

std::wstring Upper(const wchar_t* text) {
  std::wstring s(text ? text : L"");
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return s;
}

// An object with an id belongs to a drawing and may only be closed; one without an id is held by a
// bare pointer and has to be deleted by whoever drops it.
bool IsResident(const AcRxObject* object) {
  const auto* dbObject = AcDbObject::cast(object);
  return dbObject && !dbObject->objectId().isNull();
}

// Drops an object by the ownership rule: only what no drawing holds is deleted.
void Drop(AcRxObject* object) {
  if (!IsResident(object)) delete object;
}

bool IsVisible(const AcRxObject* object) {
  const auto* entity = AcDbEntity::cast(object);
  return entity && entity->visibility() == AcDb::kVisible;
}

// Opens the temporary block for reading under the caller's lock; null when
// there is none.
AcDbBlockTableRecord* OpenTempBlock(AcDb::OpenMode mode) {
  if (TempBlockId.isNull() || !TempBlockId.isValid()) return nullptr;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, TempBlockId, mode) != Acad::eOk) return nullptr;
  return block;
}

// Whether any block reference of the drawing inserts the block.
bool IsBlockReferenced(AcDbObjectId blockId) {
  AcDbDatabase* db = blockId.database();
  if (!db) return false;
  AcDbObjectIdArray ids;
  db->getObjectIds(ids);
  for (const AcDbObjectId& id : ids) {
    // The class is read from the id, so only block references are opened. One that cannot be
    // opened counts as not inserting the block.
    if (id.objectClass() != AcDbBlockReference::desc()) continue;
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool inserts = reference->blockTableRecord() == blockId;
    reference->close();
    if (inserts) return true;
  }
  return false;
}

// A clone of a drawing entity; null when it cannot be opened or copied.
AcDbEntity* CloneOf(AcDbObjectId id) {
  if (!id.isValid()) return nullptr;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  // The clone belongs to no drawing, so it stays usable after the source is closed and the caller
  // has to dispose of it.
  auto* copy = AcDbEntity::cast(entity->clone());
  entity->close();
  return copy;
}

// Inserts every entity of the list into the map under the source id.
void InsertAll(EntityList& entities, AcDbObjectId source, InputEntityMap& map) {
  for (AcDbEntity* entity : entities) map.insert(source, entity);
  // The list holds bare pointers, so clearing it deletes nothing; the entities are reached through
  // the map from here on.
  entities.clear();
}

// Whether a block is empty (no live entity) and can serve as the temporary block.
bool IsFreeForTemporaryUse(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  bool empty = true;
  if (block->newIterator(it, true, true) == Acad::eOk) {
    empty = it->done();
    delete it;
  }
  const bool layoutOrXref = block->isFromExternalReference();
  block->close();
  // IsBlockReferenced goes through the object ids of the whole drawing, so it stands last and runs
  // only when the cheaper tests have passed.
  return empty && !layoutOrXref && !IsBlockReferenced(blockId);
}

}  // namespace

void InitExtraExplodeClassNames() {
  // A list that already has names is left as it is, so calling this in every run adds no
  // duplicates.
  if (!ExtraExplodeClassNames.empty()) return;
  ExtraExplodeClassNames = {L"AeccDbLotLine", L"AeccDbFeatureLine", L"AeccDbAlignment", L"AeccDbSurfaceTin",
                            L"AcmPartList",   L"AmgStdPart",        L"AcDbZombieEntity"};
}

AcDbObjectId FindBlockByName(AcDbDatabase* db, const std::wstring& name) {
  AcDbObjectId found;
  if (!db) return found;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return found;
  const std::wstring wanted = FoldSymbolName(name);
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it, true, true) == Acad::eOk) {
    // The guard deletes the iterator at the end of this block, before the table it walks is
    // closed.
    std::unique_ptr<AcDbBlockTableIterator> guard(it);
    for (; !it->done() && found.isNull(); it->step(true, true)) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      wchar_t* recordName = nullptr;
      if (record->getName(recordName) == Acad::eOk && recordName) {
        if (FoldSymbolName(recordName) == wanted) found = record->objectId();
        // getName allocates the string for the caller, so it is released here whether or not the
        // name matched.
        acutDelString(recordName);
      }
      record->close();
    }
  }
  table->close();
  return found;
}

// On success the drawing owns the object, which is closed here, so the caller must not delete it.
// When the append is refused the id comes back null and the object is still the caller's. With
// report false the same texts go to the debugger output instead of a box.
AcDbObjectId AppendToBlock(AcDbObjectId blockId, AcRxObject* object, bool report) {
  AcDbObjectId id;
  auto* entity = AcDbEntity::cast(object);
  if (!entity) return id;
  auto warn = [report](const wchar_t* text) {
    if (report) ShowWarningBox(text);
    else OutputDebugStringW((std::wstring(L"\n") + text).c_str());
  };
  try {
    AcAxDocLock lock(WorkingDatabase());
    if (lock.lockStatus() != Acad::eOk) return id;
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) {
      warn(L"Error 402-36");
      return id;
    }
    if (!block->isWriteEnabled() && block->upgradeOpen() != Acad::eOk) {
      block->close();
      warn(L"Error 401-02");
      return id;
    }
    const Acad::ErrorStatus es = block->appendAcDbEntity(id, entity);
    if (es != Acad::eOk) {
      Trace(L"\nErrorStatus: %lld ", static_cast<long long>(es));
      warn(L"Error 400-0011");
      // Whatever the refused call left in the id is discarded, because callers take a non-null id
      // as success.
      id = AcDbObjectId();
    } else {
      entity->close();
    }
    block->close();
  } catch (const std::exception&) {
    warn(L"Error 105");
  }
  return id;
}

// Returns StatusOk on every path, even when no block could be made, so success shows only in
// TempBlockId, which otherwise keeps its earlier value.
int EnsureTempBlock(const std::wstring& name) {
  AcDbDatabase* db = WorkingDatabase();
  if (!db) return StatusOk;
  // A block of that name that holds entities or is inserted somewhere is the
  // user's: never empty or erase it, take the next free name instead.
  std::wstring candidate = name;
  for (int n = 2;; ++n) {
    const AcDbObjectId existing = FindBlockByName(db, candidate);
    if (existing.isNull()) break;
    if (IsFreeForTemporaryUse(existing)) {
      TempBlockId = existing;
      return StatusOk;
    }
    // The number replaces the trailing digits of the original name, not of the last candidate, so
    // digits do not pile up: "Tnd_Tmp_Btr_1" is followed by "Tnd_Tmp_Btr_2", then "Tnd_Tmp_Btr_3".
    // For a name of digits only, npos + 1 wraps to 0 and the number stands alone.
    const std::size_t cut = name.find_last_not_of(L"0123456789");
    candidate = name.substr(0, cut + 1) + std::to_wstring(n);
  }
  try {
    AcAxDocLock lock(db);
    if (lock.lockStatus() != Acad::eOk) return StatusOk;
    auto* record = new AcDbBlockTableRecord();
    std::unique_ptr<AcDbBlockTableRecord> guard(record);
    if (record->setName(candidate.c_str()) != Acad::eOk) return StatusOk;
    AcDbBlockTable* table = nullptr;
    if (db->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) return StatusOk;
    AcDbObjectId id;
    if (table->add(id, record) == Acad::eOk) {
      // The table owns the record once add has succeeded, so the guard lets go and the record is
      // closed instead of deleted. On the other paths the guard deletes it.
      guard.release();
      TempBlockId = id;
      record->close();
    }
    table->close();
  } catch (const std::exception&) {
    ShowWarningBox(L"Error #886-17-01");
  }
  return StatusOk;
}

// Returns how many entities were erased. An entity that cannot be opened or erased is reported and
// left in the block, so the block need not be empty afterwards.
unsigned ClearTempBlock(bool eraseBlock) {
  if (TempBlockId.isNull() || !TempBlockId.isValid()) return 0;
  unsigned count = 0;
  try {
    AcAxDocLock lock(TempBlockId.database());
    if (lock.lockStatus() != Acad::eOk) {
      ShowWarningBox(L"Open error #4208");
      return 0;
    }
    AcDbBlockTableRecord* block = OpenTempBlock(AcDb::kForRead);
    if (!block) {
      ShowWarningBox(L"Upgrade open error #4108");
      return 0;
    }
    if (block->upgradeOpen() != Acad::eOk) {
      block->close();
      return 0;
    }
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it, true, true) == Acad::eOk) {
      // The iterator is deleted before the block itself is erased or closed below.
      std::unique_ptr<AcDbBlockTableRecordIterator> guard(it);
      for (; !it->done(); it->step(true, true)) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) {
          ShowWarningBox(L"Error 402-53");
          continue;
        }
        if (entity->upgradeOpen() != Acad::eOk) {
          ShowWarningBox(L"Error 401-05");
        } else if (!entity->isErased()) {
          entity->recordGraphicsModified(false);
          if (entity->erase() == Acad::eOk) ++count;
          else ShowWarningBox(L"Error 400-0013");
        }
        entity->close();
      }
    }
    if (eraseBlock) block->erase();
    block->close();
  } catch (const std::exception&) {
    ShowWarningBox(L"BTR Deletion error");
  }
  return count;
}

// Appends to ids without clearing it first. StatusFailed means there is no temporary block; a lock
// or open that fails leaves ids as it was and still gives StatusOk.
int CollectTempBlockEntities(const AcRxClass* cls, bool exclude, std::deque<AcDbObjectId>& ids) {
  if (TempBlockId.isNull() || !TempBlockId.isValid()) return StatusFailed;
  AcAxDocLock lock(TempBlockId.database());
  if (lock.lockStatus() != Acad::eOk) return StatusOk;
  AcDbBlockTableRecord* block = OpenTempBlock(AcDb::kForRead);
  if (!block) return StatusOk;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it, true, true) == Acad::eOk) {
    std::unique_ptr<AcDbBlockTableRecordIterator> guard(it);
    for (; !it->done(); it->step(true, true)) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      const bool same = cls && entity->isA() == cls;
      // A null class takes everything, whatever exclude says. Otherwise, with the class of block
      // references and exclude true, a reference gives true != true and is left out, while a line
      // gives false != true and is taken.
      if (!cls || same != exclude) ids.push_back(entity->objectId());
      entity->close();
    }
  }
  block->close();
  return StatusOk;
}

// The first match in the order of the block, or a null id when nothing matches or the block cannot
// be read.
AcDbObjectId FindTempBlockEntity(const AcRxClass* cls) {
  std::deque<AcDbObjectId> ids;
  if (!cls) return AcDbObjectId();
  CollectTempBlockEntities(cls, false, ids);
  return ids.empty() ? AcDbObjectId() : ids.front();
}

// Sorts by exact class, because isA is compared and not isKindOf: an object of a class derived
// from AcDbLine is not kept as a line. It is supported only if its own class name is in
// ExtraExplodeClassNames.
std::int32_t IsSupportedEntity(const AcRxObject* object) {
  if (!AcDbEntity::cast(object)) return NotSupported;
  const AcRxClass* cls = object->isA();
  for (const AcRxClass* kept : {AcDbLine::desc(), AcDbArc::desc(), AcDbCircle::desc(), AcDbEllipse::desc()})
    if (cls == kept) return SupportKeep;
  for (const AcRxClass* exploded : {AcDb2dPolyline::desc(), AcDb3dPolyline::desc(), AcDbPolyline::desc(),
                                    AcDbRegion::desc(), AcDbSpline::desc(), AcDbMline::desc(), AcDbTable::desc(),
                                    AcDbMPolygon::desc()})
    if (cls == exploded) return SupportExplode;
  // These classes are known by name only, so they are matched as text, without regard to case.
  const std::wstring className = Upper(object->isA()->name());
  for (const std::wstring& extra : ExtraExplodeClassNames)
    if (Upper(extra.c_str()) == className) return SupportExplode;
  return NotSupported;
}

// Works through a queue, so that parts which are themselves compound are exploded in turn. It
// takes over an object that no drawing holds: the object ends up in result or is deleted. An
// object of a drawing is never deleted, but may itself be put into result, so callers that need
// clones have to check for that.
int ExplodeEntity(AcRxObject* object, EntityList& result) {
  std::deque<AcRxObject*> queue{object};
  while (!queue.empty()) {
    AcRxObject* front = queue.front();
    queue.pop_front();
    if (!front) continue;
    const std::int32_t code = IsSupportedEntity(front);
    // Visibility is tested only on what would enter the result; a compound object is exploded
    // whether it is visible or not.
    auto keepIfVisible = [&] {
      if (IsVisible(front)) result.push_back(AcDbEntity::cast(front));
      else Drop(front);
    };
    if (code == SupportKeep) {
      keepIfVisible();
    } else if (code == SupportExplode) {
      AcDbVoidPtrArray parts;
      const Acad::ErrorStatus es = AcDbEntity::cast(front)->explode(parts);
      // An object that refuses to explode is kept whole. With any other status, errors included,
      // the parts that came back are queued and the object itself is dropped.
      if (es == Acad::eNotApplicable) {
        keepIfVisible();
      } else {
        for (void* part : parts)
          if (part) queue.push_back(static_cast<AcDbEntity*>(part));
        Drop(front);
      }
    } else {
      Drop(front);
    }
  }
  return StatusOk;
}

// As ExplodeEntity, but nothing held by a drawing reaches result. A line of the drawing comes back
// from ExplodeEntity as itself and is replaced by its clone; parts freshly made by an explosion
// are passed on as they are.
int CloneExplodedParts(AcDbEntity* entity, EntityList& result) {
  EntityList parts;
  ExplodeEntity(entity, parts);
  for (AcDbEntity*& part : parts) {
    if (!IsResident(part)) continue;
    part = static_cast<AcDbEntity*>(part->clone());
  }
  // A clone that could not be made is null and is left out here.
  for (AcDbEntity* part : parts)
    if (part) result.push_back(part);
  return StatusOk;
}

void EraseObject(AcDbObjectId id) {
  try {
    // An invalid id has no database to lock, so the working one is locked while the failure is
    // reported.
    AcAxDocLock lock(id.isValid() ? id.database() : WorkingDatabase());
    if (lock.lockStatus() != Acad::eOk) return;
    if (!id.isValid()) {
      Trace(L"\nInvalid ObjectId: %lld", static_cast<long long>(id.asOldId()));
      ShowWarningBox(L"ID IS NOT VALID");
      return;
    }
    AcDbObject* object = nullptr;
    // Erased objects are opened too, so that erasing one a second time passes quietly instead of
    // ending in the warning below.
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead, true) != Acad::eOk) {
      ShowWarningBox(L"Error 402-26");
      return;
    }
    if (!object->isWriteEnabled()) {
      const Acad::ErrorStatus es = object->upgradeOpen();
      if (es != Acad::eOk) {
        Trace(L"\nUpgrade open error: %lld", static_cast<long long>(es));
        ShowWarningBox(L"Error 401-01");
        object->close();
        return;
      }
    }
    if (!object->isErased()) {
      if (auto* entity = AcDbEntity::cast(object)) entity->recordGraphicsModified(false);
      if (object->erase() != Acad::eOk) ShowWarningBox(L"Error 400-0014");
    }
    object->close();
  } catch (const std::exception&) {
    ShowWarningBox(L"SSDell Error!");
  }
}

// Works on a copy in the temporary block, so the reference in the drawing stays untouched. The new
// entities go to the front of result and belong to the caller. Zero comes back when the id is no
// block reference, the temporary block is not set, or a lock or the copying fails.
std::int64_t ExpandBlockReference(AcDbObjectId referenceId, EntityList& result) {
  AcDbDatabase* db = WorkingDatabase();
  {
    AcAxDocLock lock(db);
    if (lock.lockStatus() != Acad::eOk) return 0;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, referenceId, AcDb::kForRead) != Acad::eOk) return 0;
    const bool isReference = object->isA() == AcDbBlockReference::desc();
    object->close();
    if (!isReference || TempBlockId.isNull() || !TempBlockId.isValid()) return 0;
  }
  // Entities left from an earlier expansion would otherwise be collected as parts of this
  // reference. The lock above has ended by now, and ClearTempBlock takes its own.
  ClearTempBlock(false);
  {
    AcAxDocLock lock(db);
    if (lock.lockStatus() != Acad::eOk) return 0;
    AcDbIdMapping mapping;
    if (db->deepCloneObjects(AcDbObjectIdArray{referenceId}, TempBlockId, mapping, false) != Acad::eOk) return 0;
  }
  std::int64_t count = 0;
  EntityList clones;
  // A block that cannot be locked or opened counts as empty, so that the loop below ends.
  auto isEmptyOrGone = [] {
    AcAxDocLock lock(TempBlockId.database());
    if (lock.lockStatus() != Acad::eOk) return true;
    AcDbBlockTableRecord* block = OpenTempBlock(AcDb::kForRead);
    if (!block) return true;
    AcDbBlockTableRecordIterator* it = nullptr;
    bool empty = true;
    if (block->newIterator(it, true, true) == Acad::eOk) {
      empty = it->done();
      delete it;
    }
    block->close();
    return empty;
  };
  // Nested references come out one level per pass. A pass that takes nothing
  // out of the block (an entity that can be neither opened nor erased) ends
  // the expansion instead of repeating for ever.
  while (!isEmptyOrGone()) {
    std::size_t removed = 0;
    // Each pass takes one reference. If A holds a line and a reference B, the first pass explodes
    // A, then clones and erases the line; B stays in the block and is exploded by the second pass.
    const AcDbObjectId nested = FindTempBlockEntity(AcDbBlockReference::desc());
    if (!nested.isNull()) {
      AcDbBlockReference* reference = nullptr;
      if (acdbOpenObject(reference, nested, AcDb::kForRead) == Acad::eOk) {
        AcAxDocLock lock(db);
        // Puts the parts into the block that owns the reference, here the temporary one, where the
        // collection further down finds them in the same pass.
        reference->explodeToOwnerSpace();
        reference->close();
      }
      // Exploding leaves the reference in place, so the next pass would find it again. It is
      // erased even when it could not be opened above.
      EraseObject(nested);
      if (nested.isErased()) ++removed;
    }
    std::deque<AcDbObjectId> others;
    CollectTempBlockEntities(AcDbBlockReference::desc(), true, others);
    // Cloning comes before erasing: the clones are in no drawing and outlive the contents of the
    // block.
    for (const AcDbObjectId& id : others) {
      if (AcDbEntity* copy = CloneOf(id)) {
        clones.push_back(copy);
        ++count;
      }
    }
    for (const AcDbObjectId& id : others) {
      EraseObject(id);
      // Counts what is really gone, not the attempts, since EraseObject reports its failures only
      // to the user.
      if (id.isErased()) ++removed;
    }
    if (removed == 0) {
      OutputDebugStringW(L"\nTemporary block: nothing removed");
      break;
    }
  }
  EntityList parts;
  // The count was taken before this step, so it is one of clones, not of results: a polyline that
  // breaks into four lines adds 1 and gives four entities, an unsupported kind adds 1 and gives
  // none.
  for (AcDbEntity* clone : clones) ExplodeEntity(clone, parts);
  result.splice(result.begin(), parts);
  return count;
}

std::int64_t ExpandBlockReferences(const std::deque<AcDbObjectId>& references, InputEntityMap& map) {
  std::int64_t sum = 0;
  for (const AcDbObjectId& id : references) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) == Acad::eOk) {
      AcDbBlockTableRecord* block = nullptr;
      // If the block cannot be opened this is false, and the reference goes the ordinary way with
      // block still null, hence the test before the close there.
      const bool xref = acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk &&
                        block->isFromExternalReference();
      if (xref) {
        // The entities of an external drawing keep their own ids; an unevenly
        // scaled insertion of one is not taken at all.
        if (reference->scaleFactors().isProportional()) {
          const AcGeMatrix3d xform = reference->blockTransform();
          AcDbBlockTableRecordIterator* it = nullptr;
          block->newIterator(it, true, true);
          std::unique_ptr<AcDbBlockTableRecordIterator> guard(it);
          for (; it && !it->done(); it->step(true, true)) {
            AcDbObjectId entityId;
            it->getEntityId(entityId);
            EntityList parts;
            if (entityId.objectClass() == AcDbBlockReference::desc()) {
              sum += ExpandBlockReference(entityId, parts);
            } else {
              AcDbEntity* entity = nullptr;
              if (acdbOpenObject(entity, entityId, AcDb::kForRead) != Acad::eOk) continue;
              CloneExplodedParts(entity, parts);
              entity->close();
            }
            // The entities of an external drawing are read in the coordinates of its block, so the
            // insertion is applied here. In the ordinary branch explodeToOwnerSpace has already
            // done so.
            for (AcDbEntity* part : parts) part->transformBy(xform);
            InsertAll(parts, entityId, map);
          }
        }
        block->close();
        reference->close();
      } else {
        if (block) block->close();
        // Closed before the expansion, which opens and copies the reference by its id.
        reference->close();
        EntityList parts;
        sum += ExpandBlockReference(id, parts);
        // Whatever lay inside, at any depth, is filed under the id of the outermost reference.
        InsertAll(parts, id, map);
      }
    }
    // Polled when the block and reference are closed and the parts are in the map, so that an
    // abort leaves nothing open.
    PollAbort();
  }
  return sum;
}

// The ids are parted first, so that plain entities enter the map before the contents of blocks. An
// id that cannot be opened is passed over silently.
int CollectEntities(CDivData& context, const std::vector<AcDbObjectId>& objects, InputEntityMap& map) {
  try {
    std::deque<AcDbObjectId> references, others;
    for (const AcDbObjectId& id : objects) {
      AcDbObject* object = nullptr;
      if (acdbOpenAcDbObject(object, id, AcDb::kForRead) == Acad::eOk) {
        (object->isA() == AcDbBlockReference::desc() ? references : others).push_back(id);
        object->close();
      }
      PollAbort();
    }
    for (const AcDbObjectId& id : others) {
      AcDbObject* object = nullptr;
      if (acdbOpenAcDbObject(object, id, AcDb::kForRead) == Acad::eOk) {
        EntityList parts, clones;
        ExplodeEntity(object, parts);
        for (AcDbEntity* part : parts) {
          // A line or arc comes back as the open object of the drawing itself. The map is to hold
          // clones only, so it is copied, and that has to happen before the object is closed.
          if (IsResident(part)) CloneExplodedParts(part, clones);
          else clones.push_back(part);
        }
        object->close();
        InsertAll(clones, id, map);
      }
      PollAbort();
    }
    // Read before the references go into the same map; afterwards their ids would be counted here
    // and their contents once more in the next line.
    context.m_InputCount = static_cast<std::int32_t>(map.countIds());
    context.m_InputCount += static_cast<std::int32_t>(ExpandBlockReferences(references, map));
  } catch (const tnd_exception& e) {
    // An abort gives StatusOk with an empty map, so the caller has to look at the map; other
    // exceptions of this type go on to the caller.
    if (!IsAbort(e)) throw;
    map.clear();
  }
  return StatusOk;
}

int CollectSelectedEntities(CDivData& context, const ads_name selection, InputEntityMap& map) {
  std::int32_t length = 0;
  std::vector<AcDbObjectId> objects;
  // When the length cannot be read, the list stays empty and CollectEntities still runs, setting
  // the input count from a list without objects.
  if (acedSSLength(selection, &length) == RTNORM) {
    objects.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
      ads_name name;
      AcDbObjectId id;
      if (acedSSName(selection, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) objects.push_back(id);
    }
  }
  return CollectEntities(context, objects, map);
}
