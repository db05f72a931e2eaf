/*
 * Keeps the selection sets, the pick-first set and the keyword callback in one table behind a
 * mutex, and runs the prompt that fills new sets. Typed lines, from acedSSGet's prompt or from
 * SelectAtCommandPrompt, go through Select, which finds and filters the entities, and then Merge,
 * which drops repeats. acedSSGet stores its result with NewSet, whose name the other calls look up
 * again through FindSet until acedSSFree erases the set. The pick-first set holds ids of its own
 * and does not depend on any named set.
 */
#include "platform/ed/selection_set.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/db/ads_name.h"
#include "platform/db/block_table_record.h"
#include "platform/db/database.h"
#include "platform/db/entity.h"
#include "platform/db/host_services.h"
#include "platform/db/layer_table_record.h"
#include "platform/db/open_object.h"
#include "platform/ed/command_line.h"
#include "platform/ed/entity_extents.h"
#include "platform/ed/keyword_list.h"
#include "platform/ed/script_line.h"
#include "platform/ed/text_case.h"

namespace {

// The second number of a set's name guards against a stray pair passing for one.
constexpr std::int64_t kSetCheck = 0x53534e4d;

// The mutex is not recursive: code that holds it must not call NewSet, PickFirstSet or another
// function here that locks it too.
struct SetTable {
  std::mutex mutex;
  std::map<std::int64_t, std::vector<AcDbObjectId>> sets;
  std::int64_t nextId = 1;
  std::vector<AcDbObjectId> pickFirst;
  AcEdSSGetKwordCallback keywordCallback = nullptr;
};

SetTable& Sets() {
  static SetTable t;
  return t;
}

// Stores the members and writes the set's name to ss. Ids only count up, so the name of a freed
// set does not come to mean a later one.
void NewSet(std::vector<AcDbObjectId> members, ads_name ss) {
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  const std::int64_t id = t.nextId++;
  t.sets.emplace(id, std::move(members));
  ss[0] = id;
  ss[1] = id ^ kSetCheck;
}

// With the table locked.
std::vector<AcDbObjectId>* FindSet(SetTable& t, const ads_name ss) {
  // The name of set 1 is the pair 1 and 1 ^ kSetCheck; another second number is refused. A name of
  // two zeros fails as well, which is why callers can zero a name to mark it as no set.
  if (!ss || (ss[0] ^ kSetCheck) != ss[1]) return nullptr;
  // The pointer returned leads into the map, so it may be used only while the caller still holds
  // the lock.
  auto it = t.sets.find(ss[0]);
  return it == t.sets.end() ? nullptr : &it->second;
}

struct Candidate {
  AcDbObjectId id;
  bool inWindow = false;  // filled only when a window asks
  bool shown = true;
  bool locked = false;
  bool frozen = false;
};

struct LayerFlags {
  bool off = false, frozen = false, locked = false;
};

// A layer that cannot be opened counts as on, thawed and unlocked, the defaults of LayerFlags.
LayerFlags FlagsOf(AcDbObjectId layer) {
  LayerFlags f;
  AcDbLayerTableRecord* record = nullptr;
  if (acdbOpenObject(record, layer, AcDb::kForRead) == Acad::eOk) {
    f = {record->isOff(), record->isFrozen(), record->isLocked()};
    record->close();
  }
  return f;
}

struct Box {
  AcGePoint3d min, max;
};

// The entity, looked at for selection; nullopt when it is not one.
std::optional<Candidate> Look(AcDbObjectId id, const std::optional<Box>& window) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return std::nullopt;
  Candidate c;
  c.id = id;
  const LayerFlags layer = FlagsOf(entity->layerId());
  c.frozen = layer.frozen;
  c.locked = layer.locked;
  c.shown = !layer.off && entity->visibility() == AcDb::kVisible;
  if (window) {
    AcGePoint3d lo, hi;
    // The extents must lie wholly inside the window, edges included; z is not compared. An entity
    // without extents is never inside.
    c.inWindow = ed::EntityExtents(entity, lo, hi) && lo.x >= window->min.x && lo.y >= window->min.y &&
                 hi.x <= window->max.x && hi.y <= window->max.y;
  }
  entity->close();
  return c;
}

// No working drawing, or a model space that cannot be opened, gives an empty list just as an empty
// drawing does.
std::vector<AcDbObjectId> ModelSpaceEntities() {
  std::vector<AcDbObjectId> ids;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return ids;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    // The iterator belongs to this function and goes before the record it walks is closed.
    delete it;
  }
  space->close();
  return ids;
}

// The model-space entity with that handle, or null.
AcDbObjectId EntityByHandle(std::uint64_t handle) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId id;
  // The false keeps the lookup from creating an id for a handle the drawing does not know.
  if (!db || db->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk || id.isErased()) return {};
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return {};
  // Entities of paper space and of block definitions have handles too; this test keeps them out of
  // the sets.
  const bool inModelSpace = entity->blockId() == db->modelSpaceId();
  entity->close();
  return inModelSpace ? id : AcDbObjectId();
}

// What one selection line found.
struct Found {
  std::vector<AcDbObjectId> ids;
  // Entities left out for their locked layer alone; those on frozen layers are not counted.
  int locked = 0;
};

// Reads a selection line ("ALL", a window, handles); nullopt when the line
// is none of them.
std::optional<Found> Select(std::wstring_view line, bool severalHandles) {
  line = ed::Trim(line);
  if (!line.empty() && line.front() == L'_') line.remove_prefix(1);
  std::vector<AcDbObjectId> ids;
  std::optional<Box> window;
  if (ed::EqualsNoCase(line, L"ALL")) {
    ids = ModelSpaceEntities();
  } else if (auto corners = ed::ParseWindow(line)) {
    // The corners may be typed in either order: "W 5,1 2,8" gives the box from 2,1 to 5,8.
    Box box{AcGePoint3d(std::min(corners->first.x, corners->second.x), std::min(corners->first.y, corners->second.y), 0),
            AcGePoint3d(std::max(corners->first.x, corners->second.x), std::max(corners->first.y, corners->second.y), 0)};
    window = box;
    ids = ModelSpaceEntities();
  } else {
    std::vector<std::wstring_view> words;
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t end = line.find_first_of(L" \t", start);
      if (end == std::wstring_view::npos) end = line.size();
      if (end > start) words.push_back(line.substr(start, end - start));
      start = end + 1;
    }
    // At acedSSGet's prompt a line holds one handle; only the command prompt's selection passes
    // severalHandles.
    if (words.empty() || (words.size() > 1 && !severalHandles)) return std::nullopt;
    for (std::wstring_view word : words) {
      const auto handle = ed::ParseHandle(word);
      // One bad word refuses the whole line, so a list of handles is never selected in part.
      if (!handle) return std::nullopt;
      const AcDbObjectId id = EntityByHandle(*handle);
      if (id.isNull()) return std::nullopt;
      ids.push_back(id);
    }
  }
  Found found;
  for (AcDbObjectId id : ids) {
    const auto c = Look(id, window);
    // The order of these tests decides the count of locked entities: one that is frozen, or
    // outside the window, is dropped before it can be counted. Visibility matters only to a
    // window, so ALL and a handle can select an entity whose layer is off.
    if (!c || c->frozen) continue;
    if (window && (!c->inWindow || !c->shown)) continue;
    if (c->locked) {
      ++found.locked;
      continue;
    }
    found.ids.push_back(id);
  }
  return found;
}

// Adds what was found to the set; the numbers for the prompt's report.
void Merge(std::vector<AcDbObjectId>& set, const Found& found, int& added, int& duplicates) {
  // The std::set only answers whether an id is present; the vector keeps the order of selection.
  // Merging A, B, B into a set holding A gives added 1 and duplicates 2.
  std::set<AcDbObjectId> have(set.begin(), set.end());
  added = duplicates = 0;
  for (AcDbObjectId id : found.ids) {
    if (have.insert(id).second) {
      set.push_back(id);
      ++added;
    } else {
      ++duplicates;
    }
  }
}

void Report(const Found& found, int duplicates, std::size_t total) {
  std::wstring text = L"\n" + std::to_wstring(found.ids.size()) + L" found";
  // The total appears only with duplicates: three found, one of them already among five members,
  // reads "3 found (1 duplicate), 7 total".
  if (duplicates > 0) text += L" (" + std::to_wstring(duplicates) + L" duplicate), " + std::to_wstring(total) + L" total";
  if (found.locked > 0)
    text += L"\n" + std::to_wstring(found.locked) + (found.locked == 1 ? L" was" : L" were") + L" on a locked layer.";
  ed::Print(text);
}

struct Mode {
  bool implied = false, prompts = false, keywords = false, single = false;
};

// A null or empty mode means plain prompting. "_:S:$" sets single and prompts; an unknown letter,
// or a colon with nothing after it, gives nullopt and so RTREJ.
std::optional<Mode> ParseMode(const wchar_t* text) {
  Mode m;
  if (!text) return m;
  std::wstring_view s(text);
  if (!s.empty() && s.front() == L'_') s.remove_prefix(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L':') {
      if (++i >= s.size()) return std::nullopt;
      switch (ed::ToUpper(s[i])) {
        case L'$': m.prompts = true; break;
        case L'K': m.keywords = true; break;
        case L'S': m.single = true; break;
        default: return std::nullopt;
      }
    } else if (ed::ToUpper(s[i]) == L'I') {
      m.implied = true;
    } else {
      return std::nullopt;
    }
  }
  return m;
}

// Ids are kept while their entities may be erased, so stored members are sifted again before they
// are put to new use.
std::vector<AcDbObjectId> LiveMembers(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> live;
  for (AcDbObjectId id : ids)
    if (id.isValid() && !id.isErased()) live.push_back(id);
  return live;
}

}  // namespace

int acedSSGet(const wchar_t* mode, const void* arg1, const void* arg2, const resbuf* filter, ads_name ss) {
  if (!ss) return RTREJ;
  // Cleared before the other checks, so that every failure below leaves a name that FindSet
  // refuses.
  ss[0] = ss[1] = 0;
  const auto m = ParseMode(mode);
  if (!m || filter) return RTREJ;
  // With "I" nothing is asked, and the other mode letters have no effect.
  if (m->implied) {
    std::vector<AcDbObjectId> members = LiveMembers(ed::PickFirstSet());
    if (members.empty()) return RTERROR;
    NewSet(std::move(members), ss);
    return RTNORM;
  }
  std::wstring prompt = L"Select objects: ";
  if (m->prompts && arg1) {
    const auto* prompts = static_cast<const wchar_t* const*>(arg1);
    if (prompts[0]) prompt = prompts[0];
  }
  ed::KeywordList keywords;
  if (m->keywords && arg2) keywords = ed::KeywordList(static_cast<const wchar_t*>(arg2));

  std::vector<AcDbObjectId> members;
  std::wstring text;
  while (true) {
    if (!ed::ReadPromptAnswer(prompt, text)) return RTCAN;
    if (text.empty()) break;
    // Keywords are tried before the selection forms, so a keyword spelled like one of them wins. A
    // keyword does not count as the selection line that ends ":S".
    if (m->keywords) {
      if (auto keyword = keywords.match(text)) {
        AcEdSSGetKwordCallback callback = nullptr;
        // The pointer is fetched under the lock but called after its release, so the callback can
        // itself use the selection set functions.
        acedSSGetKwordCallbackPtr(&callback);
        // The chain the callback returns is owned here from now on; null is fine too.
        if (callback) acutRelRb(callback(keyword->c_str()));
        continue;
      }
    }
    const auto found = Select(text, false);
    if (!found) {
      // When RejectAnswer returns false the prompt ends as a cancel, and what was selected so far
      // is dropped.
      if (!ed::RejectAnswer(L"*Invalid selection*\nExpects ALL, W x1,y1 x2,y2 or an object's handle.")) return RTCAN;
      continue;
    }
    int added = 0, duplicates = 0;
    Merge(members, *found, added, duplicates);
    Report(*found, duplicates, members.size());
    // A line that selected nothing, for example one entity on a locked layer, does not end ":S";
    // the prompt comes again.
    if (m->single && !members.empty()) break;
  }
  // An empty set is never stored, so RTERROR leaves the caller nothing to free.
  if (members.empty()) return RTERROR;
  NewSet(std::move(members), ss);
  return RTNORM;
}

int acedSSLength(const ads_name ss, std::int32_t* length) {
  if (length) *length = 0;
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  const auto* set = FindSet(t, ss);
  if (!set || !length) return RTERROR;
  *length = static_cast<std::int32_t>(set->size());
  return RTNORM;
}

int acedSSName(const ads_name ss, std::int32_t i, ads_name entity) {
  if (!entity) return RTERROR;
  entity[0] = entity[1] = 0;
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  const auto* set = FindSet(t, ss);
  // Members count from 0: a set of three accepts 0 to 2.
  if (!set || i < 0 || static_cast<std::size_t>(i) >= set->size()) return RTERROR;
  return acdbGetAdsName(*reinterpret_cast<ads_name*>(entity), (*set)[static_cast<std::size_t>(i)]) == Acad::eOk
             ? RTNORM
             : RTERROR;
}

int acedSSFree(const ads_name ss) {
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  if (!FindSet(t, ss)) return RTERROR;
  t.sets.erase(ss[0]);
  return RTNORM;
}

int acedSSSetFirst(const ads_name pset, const ads_name unused) {
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  if (unused && (unused[0] || unused[1])) return RTERROR;
  if (!pset) {
    t.pickFirst.clear();
    return RTNORM;
  }
  const auto* set = FindSet(t, pset);
  if (!set) return RTERROR;
  // This is a copy, so pset can be freed or not without changing the pick-first set.
  t.pickFirst = *set;
  return RTNORM;
}

int acedSSSetKwordCallbackPtr(AcEdSSGetKwordCallback callback) {
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  t.keywordCallback = callback;
  return RTNORM;
}

int acedSSGetKwordCallbackPtr(AcEdSSGetKwordCallback* callback) {
  if (!callback) return RTERROR;
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  *callback = t.keywordCallback;
  return RTNORM;
}

namespace ed {

std::vector<AcDbObjectId> PickFirstSet() {
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  return t.pickFirst;
}

std::wstring SelectAtCommandPrompt(std::wstring_view arguments) {
  if (Trim(arguments).empty()) {
    acedSSSetFirst(nullptr, nullptr);
    return {};
  }
  const auto found = Select(arguments, true);
  if (!found) return L"!select expects ALL, W x1,y1 x2,y2 or handles of model-space objects.";
  // Members erased since the last selection drop out here, before the new ones join.
  std::vector<AcDbObjectId> members = LiveMembers(PickFirstSet());
  int added = 0, duplicates = 0;
  Merge(members, *found, added, duplicates);
  // Locked only now, because PickFirstSet above takes the same mutex.
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  t.pickFirst = std::move(members);
  return {};
}

std::size_t LiveSelectionSets() {
  SetTable& t = Sets();
  std::lock_guard lock(t.mutex);
  return t.sets.size();
}

}  // namespace ed
