// REGION records. The boundary of a region is held in the modeler's own data
// (the lines of group codes 1 and 3, or the ACDSDATA section from R2013 on),
// which is not decoded here: the region is read without curves, and its record
// is written back as it stands.

#include "platform/db/region.h"
#include "platform/dxf/codecs.h"

namespace {

AcDbEntity* ReadRegion(DxfReadContext&, const DxfObjectRecord&) { return new AcDbRegion; }

void WriteRegion(DxfWriteContext&, const AcDbEntity&, const DxfObjectRecord*, DxfFieldWriter&,
                 std::vector<DxfRawRecord>&) {}

const AcRxClass* RegionClass() { return AcDbRegion::desc(); }

}  // namespace

const DxfEntityCodec kRegionCodec{"REGION", RegionClass, ReadRegion, WriteRegion, {}};
