/*
 * Turns the loops of a context into drawing entities in two stages. First the loops are converted,
 * styled and moved to the work plane in memory, and only then is anything appended to the owner
 * block, so an abort during the first stage can free everything and leave the drawing without
 * partial output. The settings are copied once at the start, which gives the whole run one set of
 * values. Loops that yield several entities can end up as a group.
 */
#include "host/output.h"

#include <ctime>
#include <deque>
#include <optional>
#include <string>

#include "engine/cancellation.h"
#include "engine/closed_loop.h"
#include "engine/curve_preparation.h"
#include "engine/loop_entities.h"
#include "engine/status.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host/settings.h"
#include "platform/db/database.h"
#include "platform/db/dictionary.h"
#include "platform/db/doc_lock.h"
#include "platform/db/group.h"
#include "platform/db/hatch.h"
#include "platform/db/host_services.h"
#include "platform/db/polyline.h"

namespace {
// Empty means seeding from the clock; a set seed makes the random colours repeatable.
std::optional<std::uint32_t> ColorSeed;
AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }
}  // namespace

void SetOutputColorSeed(std::uint32_t seed) { ColorSeed = seed; }
void ClearOutputColorSeed() { ColorSeed.reset(); }

OutputColorSource::OutputColorSource()
    : random(ColorSeed ? *ColorSeed : static_cast<std::uint32_t>(std::time(nullptr))) {}

AcCmColor OutputLoopColor(const BoundarySettings& settings, OutputColorSource& source) {
  AcCmColor color;
  switch (settings.m_color_mode) {
    // Without a working database the colour stays as constructed, as it does for an unknown mode.
    case ColorModeCurrent:
      if (AcDbDatabase* db = WorkingDatabase()) color = db->cecolor();
      break;
    case ColorModeFavorite: color = settings.GetFavoriteColor(); break;
    case ColorModeRandom: {
      // Separate variables fix the order of the draws as blue, green, red. Drawn as arguments of
      // setRGB, the order would be unspecified and one seed could give different colours.
      const int blue = source.channel(source.random), green = source.channel(source.random),
                red = source.channel(source.random);
      color.setRGB(red, green, blue);
      break;
    }
    default: break;
  }
  return color;
}

// An entity that is neither hatch nor polyline passes through unstyled.
void StyleOutputEntity(AcDbEntity* entity, const AcCmColor& color, const BoundarySettings& settings,
                       AcDbObjectId layer) {
  if (auto* hatch = AcDbHatch::cast(entity)) {
    hatch->setColor(color);
    hatch->setLayer(layer);
  } else if (auto* polyline = AcDbPolyline::cast(entity)) {
    // Has to happen before TransformToWorkPlane, since resetting the normal afterwards would undo
    // the orientation given there.
    polyline->setNormal(AcGeVector3d::kZAxis);
    polyline->setColor(color);
    polyline->setConstantWidth(settings.m_polyline_width);
    polyline->setLayer(layer);
  }
}

int GroupEntities(const std::vector<AcDbObjectId>& ids) {
  if (ids.empty()) return StatusOk;
  AcDbDatabase* db = WorkingDatabase();
  if (!db) return StatusOk;
  // Runs on the output worker: the group dictionary is written under the lock.
  AcAxDocLock lock(db);
  if (lock.lockStatus() != Acad::eOk) return StatusOk;
  // The group belongs to this function until setAt succeeds, so each failure before that deletes
  // it.
  auto* group = new AcDbGroup();
  AcDbDictionary* groups = nullptr;
  if (db->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) {
    delete group;
    return StatusOk;
  }
  // setAt would replace (and erase) a group already under the key: a group of
  // the user's of that name must survive, so take a key nobody uses.
  std::wstring key = OutputGroupKey;
  // If the plain key and the one ending in 1 are taken, the key ending in 2 is used.
  for (int n = 1; groups->has(key.c_str()); ++n) key = OutputGroupKey + std::to_wstring(n);
  AcDbObjectId groupId;
  const Acad::ErrorStatus es = groups->setAt(key.c_str(), group, groupId);
  groups->close();
  if (es != Acad::eOk) {
    delete group;
    return StatusOk;
  }
  // The key served only to enter the dictionary; the group itself becomes anonymous.
  group->setAnonymous();
  for (const AcDbObjectId& id : ids) group->append(id);
  group->close();
  return StatusOk;
}

int CreateOutputEntities(CDivData& context) {
  OutputColorSource colors;
  const BoundarySettings settings = GlobalSettings ? *GlobalSettings : BoundarySettings();
  EntityList flat;
  std::deque<EntityList> groups;
  // Valid only in the first stage, while no entity has been handed to the database.
  auto freeAll = [&] {
    for (AcDbEntity* e : flat) delete e;
    flat.clear();
    for (EntityList& list : groups)
      for (AcDbEntity* e : list) delete e;
    groups.clear();
  };
  try {
    while (!context.m_Loops.empty()) {
      CTndClosedLoop& loop = context.m_Loops.back();
      // A loop already marked as output is dropped without making entities again.
      if (!loop.m_Output) {
        const int mode = settings.m_output_kind == OutputKindSolidHatch ? 3 : 1;
        EntityList entities;
        try {
          CreateLoopEntities(loop, mode, entities);
        } catch (...) {
          // These entities are in neither flat nor groups yet, so freeAll would not reach them.
          for (AcDbEntity* e : entities) delete e;
          throw;
        }
        const AcCmColor color = OutputLoopColor(settings, colors);
        for (AcDbEntity* entity : entities) {
          StyleOutputEntity(entity, color, settings, context.m_LayerId);
          TransformToWorkPlane(entity);
        }
        // With combining on, a loop giving two or more entities keeps them together for a group; a
        // single entity goes to the flat list.
        if (entities.size() >= 2 && settings.m_combine_polyline > 0) groups.push_back(std::move(entities));
        else flat.splice(flat.end(), entities);
      }
      context.m_Loops.pop_back();
    }
  } catch (const tnd_exception& e) {
    freeAll();
    // An abort is a normal end and gives StatusOk; the loops not yet popped stay in the context.
    // Other errors of this type go on to the caller.
    if (!IsAbort(e)) throw;
    return StatusOk;
  }
  bool failed = false;
  auto append = [&](AcDbEntity* entity) {
    // After the first failure the remaining entities are still tried, but with false as the last
    // argument.
    const AcDbObjectId id = AppendToBlock(context.m_OwnerBlockId, entity, !failed);
    if (id.isNull()) {
      failed = true;
      // A null object id shows that the entity never joined a database and is still owned here.
      // One that has an id belongs to the database and must not be deleted.
      if (entity->objectId().isNull()) delete entity;
    }
    return id;
  };
  for (AcDbEntity* entity : flat) append(entity);
  // Drops only the pointers; the entities were handed over or deleted by append.
  flat.clear();
  while (!groups.empty()) {
    std::vector<AcDbObjectId> ids;
    for (AcDbEntity* entity : groups.back()) {
      const AcDbObjectId id = append(entity);
      // Entities that failed to append are left out, so the group holds only those that are in the
      // drawing; with none left, GroupEntities returns at once.
      if (!id.isNull()) ids.push_back(id);
    }
    GroupEntities(ids);
    groups.pop_back();
  }
  return StatusOk;
}
