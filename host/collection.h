#pragma once
// Turning the user's selection into the input of a run, and the plug-in's
// general drawing routines. The collected input is a copy of every supported
// curve of the selection, held in no drawing and owned by the run: lines, arcs,
// circles, ellipses, splines and the pieces of complex entities, with block
// references expanded into their parts in world coordinates through a
// temporary block that exists while a command runs.
//
// Ownership: an entity in a drawing (blockId not null) is only ever opened and
// closed here; one in no drawing (a clone, an exploded part) belongs to the
// routine holding it until passed on, and is deleted when dropped.

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "platform/db/ads_name.h"
#include "platform/db/object_id.h"

class AcDbDatabase;
class AcDbEntity;
class AcRxClass;
class AcRxObject;
class CDivData;
class InputEntityMap;

using EntityList = std::list<AcDbEntity*>;

// The name the temporary block is looked for under first.
extern const std::wstring TempBlockName;
// The temporary block of the current (or last) command; null at load.
extern AcDbObjectId TempBlockId;
// Host classes exploded besides the fixed ones (compared without letter case).
extern std::vector<std::wstring> ExtraExplodeClassNames;
// Fills ExtraExplodeClassNames when it is empty.
void InitExtraExplodeClassNames();

// Support codes of IsSupportedEntity.
inline constexpr std::int32_t NotSupported = 0;
inline constexpr std::int32_t SupportExplode = 100;
inline constexpr std::int32_t SupportKeep = 101;

// The block table record of that name, ignoring letter case; null when none.
AcDbObjectId FindBlockByName(AcDbDatabase* db, const std::wstring& name);
// Appends an entity in no drawing to a block under the document lock; the id
// it got, or null (no entity, no lock, or a failed append: the entity is then
// left as it was, still the caller's). With report false failures are only
// traced, for callers that report one failure for many appends.
AcDbObjectId AppendToBlock(AcDbObjectId block, AcRxObject* object, bool report = true);
// Sets TempBlockId to an empty block of the user's drawing: the block of that
// name when it exists and is neither referenced nor holding entities (a left
// over temporary block), else a new block under the first free name derived
// from it. StatusOk.
int EnsureTempBlock(const std::wstring& name);
// Erases every entity of the temporary block (and, with eraseBlock, the block
// itself); the number erased.
unsigned ClearTempBlock(bool eraseBlock);
// The first entity of the temporary block whose class is exactly cls.
AcDbObjectId FindTempBlockEntity(const AcRxClass* cls);
// Appends the ids of the temporary block's entities: all for a null cls, those
// not exactly of cls with exclude, those exactly of cls otherwise. StatusFailed
// without a temporary block, else StatusOk.
int CollectTempBlockEntities(const AcRxClass* cls, bool exclude, std::deque<AcDbObjectId>& ids);
// 0 not supported, 100 to be exploded, 101 kept as it is.
std::int32_t IsSupportedEntity(const AcRxObject* object);
// The supported visible curves the object is made of, exploded level by level.
// A drawing entity that is kept comes back itself. StatusOk.
int ExplodeEntity(AcRxObject* object, EntityList& result);
// ExplodeEntity with every drawing entity of the result replaced by a clone,
// appended to result. StatusOk.
int CloneExplodedParts(AcDbEntity* entity, EntityList& result);
// The parts of one block reference, flattened through the temporary block, in
// world coordinates, put at the front of result; the number of entities taken
// out of the temporary block.
std::int64_t ExpandBlockReference(AcDbObjectId reference, EntityList& result);
// Inserts the parts of every block reference into the map; the sum of the
// expansions' counts. Throws the cancellation exception when the run is
// cancelled.
std::int64_t ExpandBlockReferences(const std::deque<AcDbObjectId>& references, InputEntityMap& map);
// Fills the map from the objects (in selection order) and sets the context's
// object count. A cancelled collection leaves the map empty. StatusOk.
int CollectEntities(CDivData& context, const std::vector<AcDbObjectId>& objects, InputEntityMap& map);
// CollectEntities over the objects of an editor selection set.
int CollectSelectedEntities(CDivData& context, const ads_name selection, InputEntityMap& map);
// Erases a drawing object under the document lock.
void EraseObject(AcDbObjectId id);
