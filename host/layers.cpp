/*
 * Reads and changes layers of the working database. ListLayers takes a snapshot of ids and names
 * and leaves the records closed, so the lookup and the lock routines can go through it and reopen
 * one record at a time. Code that writes takes the document lock first, opens for read and then
 * upgrades. Failures are mostly traced or skipped, so a caller of FindOrCreateLayer learns of one
 * only from an id that kept its value.
 */
#include "host/layers.h"

#include <memory>
#include <string>

#include "engine/status.h"
#include "host/messages.h"
#include "platform/db/acut_string.h"
#include "platform/db/database.h"
#include "platform/db/doc_lock.h"
#include "platform/db/host_services.h"
#include "platform/db/layer_table.h"
#include "platform/db/open_object.h"
#include "platform/win/debug_output.h"

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

void TraceStatus(const wchar_t* format, Acad::ErrorStatus es) {
  wchar_t text[96];
  std::swprintf(text, sizeof text / sizeof text[0], format, static_cast<int>(es));
  OutputDebugStringW(text);
}

}  // namespace

bool IsUsableLayerName(const std::wstring& name) {
  // The length is tested first: a name of 256 characters fails before its characters are looked
  // at.
  return name.size() <= MaxLayerNameLength && IsValidSymbolName(name, false);
}

Acad::ErrorStatus ListLayers(LayerList& layers) {
  AcDbDatabase* db = WorkingDatabase();
  if (!db) return Acad::eNoDatabase;
  AcDbLayerTable* table = nullptr;
  Acad::ErrorStatus es = db->getLayerTable(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  layers.clear();
  AcDbLayerTableIterator* it = nullptr;
  // Starts at the first record and skips erased ones, as each step does. If no iterator can be
  // made, the list comes back empty and the result is still the status of close().
  if (table->newIterator(it, true, true) == Acad::eOk) {
    std::unique_ptr<AcDbLayerTableIterator> guard(it);
    for (; !it->done(); it->step(true, true)) {
      AcDbLayerTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      wchar_t* name = nullptr;
      if (record->getName(name) == Acad::eOk && name) {
        // getName allocates the string, so it is copied into the list and then freed.
        layers.emplace_back(record->objectId(), name);
        acutDelString(name);
      }
      record->close();
    }
  }
  return table->close();
}

void CollectLockedLayers(std::deque<AcDbObjectId>& locked) {
  locked.clear();
  LayerList layers;
  // The status is not needed: without a database the list stays empty, and so does the result.
  ListLayers(layers);
  for (const auto& [id, name] : layers) {
    if (id.isNull()) continue;
    AcDbLayerTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) {
      ShowWarningBox(L"PointerObject error #1238");
      continue;
    }
    if (record->isLocked()) locked.push_back(id);
    record->close();
  }
}

void SetLayersLocked(const std::deque<AcDbObjectId>& layers, bool lock) {
  // Leaves before the document lock is taken when there is nothing to change.
  if (layers.empty()) return;
  // A write to the drawing: under the document lock like every other.
  AcAxDocLock docLock;
  for (const AcDbObjectId& id : layers) {
    if (id.isNull()) continue;
    AcDbLayerTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) {
      ShowWarningBox(L"PointerObject error #1338");
      continue;
    }
    // If the upgrade fails the flag stays as it was, and the record is still closed.
    if (record->upgradeOpen() == Acad::eOk) record->setIsLocked(lock);
    record->close();
  }
}

Acad::ErrorStatus CreateLayer(const std::wstring& name, AcDbObjectId& id) {
  AcDbDatabase* db = WorkingDatabase();
  if (!db) return Acad::eNoDatabase;
  if (!IsUsableLayerName(name)) {
    OutputDebugStringW((L"\nInvalid layer name: " + name).c_str());
    return Acad::eOk;
  }
  // Runs on the compute worker: adding a record writes to the drawing.
  AcAxDocLock docLock(db);
  if (docLock.lockStatus() != Acad::eOk) {
    TraceStatus(L"\nLayer lock error: %d", docLock.lockStatus());
    return Acad::eOk;
  }
  AcDbLayerTable* table = nullptr;
  Acad::ErrorStatus es = db->getLayerTable(table, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  es = table->upgradeOpen();
  if (es != Acad::eOk) {
    TraceStatus(L"\nupgradeOpen error: %d", es);
  } else {
    auto* layer = new AcDbLayerTableRecord();
    es = layer->setName(name.c_str());
    // A separate id receives the result of add(), so the caller's id changes only on success.
    AcDbObjectId newId;
    if (es == Acad::eOk) es = table->add(newId, layer);
    if (es != Acad::eOk) {
      TraceStatus(L"\npNewLayer error: %d", es);
      // Until add() succeeds the record belongs to this function and must be deleted; afterwards
      // the database owns it and it is only closed.
      delete layer;
    } else {
      id = newId;
      layer->close();
    }
  }
  table->close();
  return Acad::eOk;
}

int FindOrCreateLayer(const std::wstring& name, AcDbObjectId& id) {
  LayerList layers;
  ListLayers(layers);
  // Both sides of the comparison are folded, so "Walls" finds "WALLS".
  const std::wstring wanted = FoldSymbolName(name);
  for (const auto& [layerId, layerName] : layers) {
    if (FoldSymbolName(layerName) == wanted) {
      id = layerId;
      MakeLayerUsable(layerId);
      return StatusOk;
    }
  }
  CreateLayer(name, id);
  return StatusOk;
}

int MakeLayerUsable(AcDbObjectId layer) {
  AcDbDatabase* db = WorkingDatabase();
  if (!db) return StatusOk;
  AcAxDocLock docLock(db);
  if (docLock.lockStatus() != Acad::eOk) return StatusOk;
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, layer, AcDb::kForRead) != Acad::eOk) return StatusOk;
  // cast gives null for an object that is no layer record; the object is closed below either way.
  if (auto* record = AcDbLayerTableRecord::cast(object); record && record->upgradeOpen() == Acad::eOk) {
    if (record->isOff()) record->setIsOff(false);
    if (record->isFrozen()) record->setIsFrozen(false);
    if (record->isLocked()) record->setIsLocked(false);
    if (record->isHidden()) record->setIsHidden(false);
    record->downgradeOpen();
  }
  object->close();
  return StatusOk;
}
