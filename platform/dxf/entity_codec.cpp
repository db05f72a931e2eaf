#include "platform/dxf/entity_codec.h"

#include <span>

#include "platform/dxf/codecs.h"

namespace {
std::span<const DxfEntityCodec* const> Codecs() {
  static const DxfEntityCodec* const codecs[] = {
      &kLineCodec,       &kPointCodec,    &kCircleCodec,      &kArcCodec,  &kEllipseCodec,
      &kLwPolylineCodec, &kPolylineCodec, &kPolyline3dCodec, &kInsertCodec, &kHatchCodec,
      &kMPolygonCodec,   &kTextCodec,     &kMlineCodec,       &kTableCodec, &kRegionCodec,
      &kSplineCodec,
  };
  return codecs;
}
}  // namespace

const DxfEntityCodec* FindEntityCodec(std::string_view dxfName) {
  // A POLYLINE record reads as a 2D or 3D polyline by its flags: its codec
  // tells, so the 2D codec answers for the record type.
  for (const DxfEntityCodec* c : Codecs())
    if (c->dxfName == dxfName) return c;
  return nullptr;
}

const DxfEntityCodec* FindEntityCodec(const AcRxClass* cls) {
  for (const DxfEntityCodec* c : Codecs())
    if (c->cls() == cls) return c;
  return nullptr;
}
