#pragma once
// Output of a run: every loop not drawn yet becomes closed polylines or one
// solid hatch, in the colour, layer and width the settings ask for, moved from
// the 2D working coordinates back into the working plane, appended to the
// block that holds the selection and, on request, grouped per loop.

#include <cstdint>
#include <vector>

#include "platform/db/object_id.h"

class CDivData;

// The dictionary key a new output group is added under before it is made
// anonymous.
inline constexpr const wchar_t* OutputGroupKey = L"TmpGroupName";

// Converts and appends the loops of the context, which ends up empty. Nothing
// is appended when the run is cancelled during the conversion. StatusOk.
int CreateOutputEntities(CDivData& context);
// One anonymous group of the entities, in order; nothing for an empty list.
// A group of the user's is never replaced. StatusOk.
int GroupEntities(const std::vector<AcDbObjectId>& ids);
// The seed of the random colours of the next CreateOutputEntities: by default
// the current time in seconds; tests fix it to make the colours repeatable.
void SetOutputColorSeed(std::uint32_t seed);
void ClearOutputColorSeed();
