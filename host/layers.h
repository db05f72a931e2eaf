#pragma once
// The plug-in's layer routines. For the length of every command the layers
// that were locked are unlocked, and exactly those are locked again when it
// ends (the processing context does both). The per-run driver finds or creates
// the output layer by name and makes it usable: on, thawed, unlocked, shown.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/object_id.h"
#include "platform/rx/error_status.h"

// (layer table record id, name) in the order of the layer table.
using LayerList = std::vector<std::pair<AcDbObjectId, std::wstring>>;

// The longest layer name a drawing can hold.
inline constexpr std::size_t MaxLayerNameLength = 255;

// Fills the list from the working database's layer table. The error of opening
// the table (the list then stays as it was), else the status of closing it.
Acad::ErrorStatus ListLayers(LayerList& layers);
// The layers that are locked now.
void CollectLockedLayers(std::deque<AcDbObjectId>& locked);
// Sets the lock flag of every listed layer.
void SetLayersLocked(const std::deque<AcDbObjectId>& layers, bool lock);
// Adds a layer with the host's default properties; sets id on success. The
// error of opening the table, else eOk (also when the add itself failed; only
// the trace tells). A name the drawing cannot hold creates nothing.
Acad::ErrorStatus CreateLayer(const std::wstring& name, AcDbObjectId& id);
// The first layer of that name, ignoring letter case, made usable; else a new
// one. id keeps its value when neither works. Always StatusOk.
int FindOrCreateLayer(const std::wstring& name, AcDbObjectId& id);
// Turns the layer on, thaws, unlocks and shows it. Always StatusOk.
int MakeLayerUsable(AcDbObjectId layer);
// Whether a drawing can hold a layer of that name.
bool IsUsableLayerName(const std::wstring& name);
