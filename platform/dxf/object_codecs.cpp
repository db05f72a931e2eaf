/*
 * Turns layers, blocks, dictionaries and groups into DXF records. Each writer builds a fresh
 * record from the object and consults the old record, if there is one, for what the object does
 * not model, such as flag bits, handles or pointer kinds. The OwnedCodes functions list, by
 * subclass, the codes whose values come from the object. Several defaults are written only when
 * there is no old record.
 */
#include "platform/dxf/object_codecs.h"

#include <map>
#include <optional>

#include "platform/db/block_table_record.h"
#include "platform/db/dictionary.h"
#include "platform/db/group.h"
#include "platform/db/layer_table_record.h"
#include "platform/dxf/entity_common.h"
#include "platform/dxf/encoding.h"
#include "platform/dxf/values.h"

namespace {

bool R12(DxfWriteContext& ctx) { return ctx.version() <= 1009; }

// Empty when there is no old record, when it has no code 5, or when the handle does not parse.
std::optional<uint64_t> OldHandle(const DxfRawRecord* old) {
  if (!old) return std::nullopt;
  std::size_t i = old->find(5);
  return i == DxfRawRecord::npos ? std::nullopt : ParseDxfHandle(old->value(i));
}

// R12 output stops after the type, leaving out the handle and the owner.
void Head(DxfWriteContext& ctx, DxfFieldWriter& out, std::string_view type, const AcDbObject& obj) {
  out.text(0, type);
  if (R12(ctx)) return;
  out.handle(5, ctx.handleOf(obj.objectId()));
  out.handle(330, ctx.handleOf(obj.ownerId()));
}

void WriteColor(DxfWriteContext& ctx, DxfFieldWriter& out, const AcCmColor& color, bool off) {
  int index = color.isByColor() ? NearestColorIndex(color.red(), color.green(), color.blue()) : color.colorIndex();
  // Indexes outside 1 to 255, such as 0 (by block) and 256 (by layer), become 7. This has to
  // precede the sign step, since 0 could not carry the minus that marks a layer as off: color 3
  // switched off is written as -3.
  if (index < 1 || index > 255) index = 7;
  out.integer(62, off ? -index : index);
  // True color exists from version 1018 on; older files get just the nearest index. Red 255, green
  // 128, blue 0 packs to 16711680 + 32768 + 0 = 16744448.
  if (color.isByColor() && ctx.version() >= 1018)
    out.integer(420, (color.red() << 16) | (color.green() << 8) | color.blue());
}

}  // namespace

std::span<const DxfOwnedCodes> LayerOwnedCodes() {
  // The entry with the empty subclass name covers records that have no subclass markers, as in
  // R12.
  static const DxfOwnedCodes owned[] = {{"", {2, 70, 62, 420}}, {"AcDbLayerTableRecord", {2, 70, 62, 420}}};
  return owned;
}

DxfRawRecord WriteLayerRecord(DxfWriteContext& ctx, const AcDbLayerTableRecord& layer, const DxfRawRecord* old) {
  DxfRawRecord r;
  DxfFieldWriter out(r);
  Head(ctx, out, "LAYER", layer);
  if (!R12(ctx)) {
    out.text(100, "AcDbSymbolTableRecord");
    out.text(100, "AcDbLayerTableRecord");
  }
  const wchar_t* name = nullptr;
  layer.getName(name);
  out.text(2, std::wstring(name ? name : L""));
  // Bits other than frozen (1) and locked (4) are the file's.
  int flags = static_cast<int>(DxfOldInteger(old, {"AcDbLayerTableRecord"}, 70).value_or(0)) & ~5;
  if (layer.isFrozen()) flags |= 1;
  if (layer.isLocked()) flags |= 4;
  out.integer(70, flags);
  WriteColor(ctx, out, layer.color(), layer.isOff());
  if (!old) out.text(6, "Continuous");
  return r;
}

std::span<const DxfOwnedCodes> BlockTableRecordOwnedCodes() {
  // Just the name is owned, so the layout pointer in 340 is not among the codes this writer
  // replaces.
  static const DxfOwnedCodes owned[] = {{"AcDbBlockTableRecord", {2}}};
  return owned;
}

DxfRawRecord WriteBlockTableRecord(DxfWriteContext& ctx, const AcDbBlockTableRecord& block, const DxfRawRecord* old) {
  DxfRawRecord r;
  DxfFieldWriter out(r);
  Head(ctx, out, "BLOCK_RECORD", block);
  out.text(100, "AcDbSymbolTableRecord");
  out.text(100, "AcDbBlockTableRecord");
  const wchar_t* name = nullptr;
  block.getName(name);
  out.text(2, std::wstring(name ? name : L""));
  if (!old) {
    out.integer(70, 0);
    out.integer(280, 1);
    out.integer(281, 0);
  }
  return r;
}

std::span<const DxfOwnedCodes> BlockBeginOwnedCodes() {
  static const DxfOwnedCodes owned[] = {{"", {2, 70, 10, 20, 30, 3}}, {"AcDbBlockBegin", {2, 70, 10, 20, 30, 3}}};
  return owned;
}

DxfRawRecord WriteBlockBegin(DxfWriteContext& ctx, const AcDbBlockTableRecord& block, const DxfRawRecord* old) {
  DxfRawRecord r;
  DxfFieldWriter out(r);
  out.text(0, "BLOCK");
  const wchar_t* name = nullptr;
  block.getName(name);
  const std::wstring n(name ? name : L"");
  if (!R12(ctx)) {
    // The old handle is kept so that the block's BLOCK record stays the same object; a missing,
    // unreadable or zero handle is replaced by a new one.
    out.handle(5, OldHandle(old).value_or(0) ? *OldHandle(old) : ctx.newHandle());
    out.handle(330, ctx.handleOf(block.objectId()));
    out.text(100, "AcDbEntity");
    if (!old) out.text(8, "0");
    out.text(100, "AcDbBlockBegin");
  } else if (!old) {
    out.text(8, "0");
  }
  out.text(2, n);
  // Bits 1 and 4 are worked out again from the block and the rest are kept: old flags 7 leave 2.
  int flags = static_cast<int>(DxfOldInteger(old, {"AcDbBlockBegin"}, 70).value_or(0)) & ~(1 | 4);
  // Bit 1 marks anonymous blocks, whose names start with an asterisk. The spaces start with one
  // too and are excluded, paper space by prefix, so that numbered names such as *Paper_Space0 are
  // covered.
  if (!n.empty() && n[0] == L'*' && n != ACDB_MODEL_SPACE && n.rfind(ACDB_PAPER_SPACE, 0) != 0) flags |= 1;
  if (block.isFromExternalReference()) flags |= 4;
  out.integer(70, flags);
  out.point(10, block.origin());
  out.text(3, n);
  if (!old) out.text(1, "");
  return r;
}

DxfRawRecord WriteBlockEnd(DxfWriteContext& ctx, const AcDbBlockTableRecord& block, const DxfRawRecord* old) {
  // An old end record is reused whole, since it holds neither the block's name nor its origin.
  if (old && !old->empty()) return *old;
  DxfRawRecord r;
  DxfFieldWriter out(r);
  out.text(0, "ENDBLK");
  if (!R12(ctx)) {
    out.handle(5, ctx.newHandle());
    out.handle(330, ctx.handleOf(block.objectId()));
    out.text(100, "AcDbEntity");
  }
  out.text(8, "0");
  if (!R12(ctx)) out.text(100, "AcDbBlockEnd");
  return r;
}

std::span<const DxfOwnedCodes> DictionaryOwnedCodes() {
  static const DxfOwnedCodes owned[] = {{"AcDbDictionary", {3, 350, 360}}};
  return owned;
}

DxfRawRecord WriteDictionary(DxfWriteContext& ctx, const AcDbDictionary& dict, const DxfRawRecord* old) {
  // Entries keep the pointer kind (350 soft, 360 hard owner) they were read with.
  std::map<std::string, int> kinds;
  // A name counts only when its pointer is the very next pair, and stopping one short of the end
  // keeps i + 1 in range. If a name repeats, the last one wins.
  if (old)
    for (std::size_t i = 0; i + 1 < old->size(); ++i)
      if (old->code(i) == 3 && (old->code(i + 1) == 350 || old->code(i + 1) == 360))
        kinds[std::string(old->value(i))] = old->code(i + 1);
  DxfRawRecord r;
  DxfFieldWriter out(r);
  Head(ctx, out, "DICTIONARY", dict);
  out.text(100, "AcDbDictionary");
  if (!old) out.integer(281, 1);
  AcDbDictionaryIterator* it = dict.newIterator();
  for (; it && !it->done(); it->next()) {
    // The key is converted before the lookup because kinds holds names in their DXF text form. A
    // name that is new to the dictionary is written with 350.
    const std::string key = WideToDxfText(it->name());
    out.text(3, key);
    auto kind = kinds.find(key);
    out.handle(kind == kinds.end() ? 350 : kind->second, ctx.handleOf(it->objectId()));
  }
  // The caller owns the iterator newIterator() returns; deleting a null one does nothing.
  delete it;
  return r;
}

std::span<const DxfOwnedCodes> GroupOwnedCodes() {
  static const DxfOwnedCodes owned[] = {{"AcDbGroup", {300, 70, 71, 340}}};
  return owned;
}

// The old record is not consulted, so every field here comes from the group itself. The owner is
// written twice, once as reactor and once as owner.
DxfRawRecord WriteGroup(DxfWriteContext& ctx, const AcDbGroup& group, const DxfRawRecord* old) {
  DxfRawRecord r;
  DxfFieldWriter out(r);
  out.text(0, "GROUP");
  out.handle(5, ctx.handleOf(group.objectId()));
  const uint64_t owner = ctx.handleOf(group.ownerId());
  out.text(102, "{ACAD_REACTORS");
  out.handle(330, owner);
  out.text(102, "}");
  out.handle(330, owner);
  out.text(100, "AcDbGroup");
  out.text(300, group.description());
  out.integer(70, group.isAnonymous() ? 1 : 0);
  out.integer(71, group.isSelectable() ? 1 : 0);
  AcDbObjectIdArray ids;
  group.allEntityIds(ids);
  // Members are written in the order allEntityIds() gives them, and an empty group gets no 340 at
  // all.
  for (AcDbObjectId id : ids) out.handle(340, ctx.handleOf(id));
  return r;
}
