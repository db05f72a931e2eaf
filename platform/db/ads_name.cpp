#include "platform/db/ads_name.h"

#include "platform/db/db_internal.h"

namespace {
// The second number guards against a stray pair of numbers passing for a name.
constexpr std::int64_t kCheck = 0x4f72766c;
}  // namespace

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id = AcDbObjectId();
  if (!name || (name[0] ^ kCheck) != name[1]) return Acad::eInvalidInput;
  id = dbdetail::IdFromSerial(static_cast<std::uint64_t>(name[0]));
  return id.isNull() ? Acad::ePermanentlyErased : Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id) {
  name[0] = name[1] = 0;
  if (id.isNull()) return Acad::eNullObjectId;
  name[0] = id.asOldId();
  name[1] = name[0] ^ kCheck;
  return Acad::eOk;
}
