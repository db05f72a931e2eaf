#pragma once
// Output of a run: every loop not drawn yet becomes closed polylines or one
// solid hatch, in the colour, layer and width the settings ask for, moved from
// the 2D working coordinates back into the working plane, appended to the
// block that holds the selection and, on request, grouped per loop.

#include <cstdint>
#include <vector>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include "platform/db/color.h"
#include "platform/db/object_id.h"

class AcDbEntity;
class BoundarySettings;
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
// The random colours of one output call or pick loop, seeded as
// SetOutputColorSeed says.
struct OutputColorSource {
  OutputColorSource();
  boost::random::mt19937 random;
  boost::random::uniform_int_distribution<int> channel{0, 255};
};
// The colour of the next loop drawn, by the colour mode: the drawing's current
// colour, the favourite, or three draws (blue, green, red) from the source.
AcCmColor OutputLoopColor(const BoundarySettings& settings, OutputColorSource& source);
// A hatch gets the colour and the layer, a polyline also the normal (0, 0, 1)
// and the constant width of the settings; other entities stay as they are.
void StyleOutputEntity(AcDbEntity* entity, const AcCmColor& color, const BoundarySettings& settings,
                       AcDbObjectId layer);

// The seed of the random colours of the next CreateOutputEntities: by default
// the current time in seconds; tests fix it to make the colours repeatable.
void SetOutputColorSeed(std::uint32_t seed);
void ClearOutputColorSeed();
