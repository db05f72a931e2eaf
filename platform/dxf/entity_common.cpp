#include "platform/dxf/entity_common.h"

#include <optional>

#include "platform/db/block_table_record.h"
#include "platform/db/entity.h"
#include "platform/db/proxy_entity.h"
#include "platform/dxf/color_index.h"
#include "platform/dxf/encoding.h"
#include "platform/dxf/values.h"

void ReadEntityCommon(DxfReadContext& ctx, const DxfRawRecord& r, AcDbEntity& entity) {
  DxfFieldReader f(r);
  std::wstring layer = L"0";
  int layerLine = r.firstLine();
  AcCmColor color;
  std::optional<int64_t> rgb;
  // The pairs of the head and of the AcDbEntity subclass, by its marker, as
  // the writer merges them (R12 records have no markers and are read whole).
  bool common = true;
  for (std::size_t i = 0; i < f.size() && f.code(i) != 1001; ++i) {
    if (f.code(i) == 100) {
      common = f.value(i) == "AcDbEntity";
      continue;
    }
    if (!common) continue;
    switch (f.code(i)) {
      case 8:
        layer = f.text(i);
        layerLine = f.line(i);
        break;
      case 62: {
        const int64_t index = f.integer(i, -32768, 32767);
        // A negative index (a layer's "off") or out of range: by layer.
        if (index >= 0 && index <= 256) color.setColorIndex(static_cast<std::uint16_t>(index));
        break;
      }
      case 420: rgb = f.integer(i, INT32_MIN, UINT32_MAX); break;
      case 60: entity.setVisibility(f.integer(i, -32768, 32767) ? AcDb::kInvisible : AcDb::kVisible); break;
      case 440: {
        const int64_t t = f.integer(i, INT32_MIN, UINT32_MAX);
        AcCmTransparency tr;
        if (t & 0x02000000) tr = AcCmTransparency(static_cast<std::uint8_t>(t & 0xFF));
        else if (t & 0x01000000) tr.setMethod(AcCmTransparency::kByBlock);
        entity.setTransparency(tr);
        break;
      }
      default: break;
    }
  }
  if (rgb) color.setRGB((*rgb >> 16) & 0xFF, (*rgb >> 8) & 0xFF, *rgb & 0xFF);
  entity.setColor(color);
  AcDbObjectId layerId = ctx.layer(layer, layerLine);
  if (!layerId.isNull()) entity.setLayer(layerId, true, true);
}

AcDbEntity* ReadProxyEntity(DxfReadContext& ctx, const DxfObjectRecord& rec) {
  const std::wstring type = DxfTextToWide(rec.main.type());
  return new AcDbProxyEntity(ctx.proxyClassName(rec.main).c_str(), type.c_str());
}

int NearestColorIndex(uint8_t r, uint8_t g, uint8_t b) {
  int best = 7;
  long bestD = -1;
  for (int i = 1; i < 256; ++i) {
    const AciRgb c = AciToRgb(i);
    const long d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
    if (bestD < 0 || d < bestD) {
      best = i;
      bestD = d;
    }
  }
  return best;
}

const DxfOwnedCodes& EntityOwnedCodes() {
  static const DxfOwnedCodes owned{"AcDbEntity", {67, 8, 62, 420, 430, 440, 60}};
  return owned;
}

void WriteEntityCommon(DxfWriteContext& ctx, const AcDbEntity& entity, std::string_view type,
                       const std::vector<uint64_t>& reactors, const DxfRawRecord* old, DxfFieldWriter& out,
                       bool subclassed) {
  const bool r12 = ctx.version() <= 1009;
  out.text(0, type);
  if (!r12 || !entity.objectId().isNull()) {
    if (uint64_t h = ctx.handleOf(entity.objectId())) out.handle(5, h);
  }
  if (!r12) {
    if (!reactors.empty()) {
      out.text(102, "{ACAD_REACTORS");
      for (uint64_t h : reactors) out.handle(330, h);
      out.text(102, "}");
    }
    // A space the file leaves unsaid is named by 67 alone.
    if (ctx.writesObject(entity.ownerId())) out.handle(330, ctx.handleOf(entity.ownerId()));
    if (subclassed) out.text(100, "AcDbEntity");
  }
  // R12 files know paper space too, and tell it by 67 alone.
  if (AcDbObjectId owner = entity.ownerId(); !owner.isNull() && ctx.blockName(owner) == ACDB_PAPER_SPACE)
    out.integer(67, 1);
  out.text(8, ctx.layerName(entity.layerId()));
  const AcCmColor color = entity.color();
  if (color.isByColor()) {
    // The index shown by readers without true colour: the one the file had
    // for this colour, else the nearest.
    const int64_t rgb = (color.red() << 16) | (color.green() << 8) | color.blue();
    int64_t index = NearestColorIndex(color.red(), color.green(), color.blue());
    if (old) {
      const std::size_t i62 = old->find(62), i420 = old->find(420);
      if (i62 != DxfRawRecord::npos && i420 != DxfRawRecord::npos && ParseDxfInt(old->value(i420)) == rgb)
        index = ParseDxfInt(old->value(i62)).value_or(index);
    }
    out.integer(62, index);
    // True colours came with R2004; an older file that has them keeps them.
    if (ctx.version() >= 1018 || (old && old->find(420) != DxfRawRecord::npos)) out.integer(420, rgb);
  } else if (!color.isByLayer()) {
    out.integer(62, color.colorIndex());
  }
  const AcCmTransparency tr = entity.transparency();
  if (!r12 && ctx.version() >= 1018) {
    if (tr.isByAlpha()) out.integer(440, 0x02000000 | tr.alpha());
    else if (tr.isByBlock()) out.integer(440, 0x01000000);
  }
  if (entity.visibility() == AcDb::kInvisible) out.integer(60, 1);
}
