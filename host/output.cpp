#include "host/output.h"

#include <optional>
#include <string>

#include "engine/status.h"
#include "platform/db/database.h"
#include "platform/db/dictionary.h"
#include "platform/db/doc_lock.h"
#include "platform/db/group.h"
#include "platform/db/host_services.h"

namespace {
std::optional<std::uint32_t> ColorSeed;
}  // namespace

void SetOutputColorSeed(std::uint32_t seed) { ColorSeed = seed; }
void ClearOutputColorSeed() { ColorSeed.reset(); }

int GroupEntities(const std::vector<AcDbObjectId>& ids) {
  if (ids.empty()) return StatusOk;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return StatusOk;
  // Runs on the output worker: the group dictionary is written under the lock.
  AcAxDocLock lock(db);
  if (lock.lockStatus() != Acad::eOk) return StatusOk;
  auto* group = new AcDbGroup();
  AcDbDictionary* groups = nullptr;
  if (db->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) {
    delete group;
    return StatusOk;
  }
  // setAt would replace (and erase) a group already under the key: a group of
  // the user's of that name must survive, so take a key nobody uses.
  std::wstring key = OutputGroupKey;
  for (int n = 1; groups->has(key.c_str()); ++n) key = OutputGroupKey + std::to_wstring(n);
  AcDbObjectId groupId;
  const Acad::ErrorStatus es = groups->setAt(key.c_str(), group, groupId);
  groups->close();
  if (es != Acad::eOk) {
    delete group;
    return StatusOk;
  }
  group->setAnonymous();
  for (const AcDbObjectId& id : ids) group->append(id);
  group->close();
  return StatusOk;
}
