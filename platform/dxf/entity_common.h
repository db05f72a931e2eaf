#pragma once
// The parts every entity record shares: the head (type, handle, reactors,
// owner) and the AcDbEntity subclass (space, layer, colour, transparency,
// visibility).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dxf/entity_codec.h"

class AcDbEntity;

// Layer, colour, transparency and visibility from the record.
void ReadEntityCommon(DxfReadContext& ctx, const DxfRawRecord& r, AcDbEntity& entity);

// A record of a kind no codec knows: kept as a proxy entity that writes its
// record back unchanged.
AcDbEntity* ReadProxyEntity(DxfReadContext& ctx, const DxfObjectRecord& rec);

// The head and AcDbEntity section of a record written anew. reactors are the
// persistent reactors (groups) of the entity, written as its ACAD_REACTORS;
// old is the record it was read with, if any. Without subclassed, the common
// codes go in the head with no marker (an entity kept as it stands whose
// record has none: a marker would hide its other pairs from the reader).
void WriteEntityCommon(DxfWriteContext& ctx, const AcDbEntity& entity, std::string_view type,
                       const std::vector<uint64_t>& reactors, const DxfRawRecord* old, DxfFieldWriter& out,
                       bool subclassed = true);

// The codes of the AcDbEntity section that WriteEntityCommon owns.
const DxfOwnedCodes& EntityOwnedCodes();

// The palette index nearest to a colour (for files that know no true colour).
int NearestColorIndex(uint8_t r, uint8_t g, uint8_t b);
