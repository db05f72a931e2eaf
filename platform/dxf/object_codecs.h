#pragma once
// Writing the non-entity objects the database models: layers, block table
// records with their BLOCK and ENDBLK records, dictionaries and groups. Each
// gives the record written anew from the database's state; the writer merges
// it with the record the object was read with (see record_merge.h).

#include <span>

#include "platform/dxf/entity_codec.h"

class AcDbBlockTableRecord;
class AcDbDictionary;
class AcDbGroup;
class AcDbLayerTableRecord;

DxfRawRecord WriteLayerRecord(DxfWriteContext& ctx, const AcDbLayerTableRecord& layer, const DxfRawRecord* old);
DxfRawRecord WriteBlockTableRecord(DxfWriteContext& ctx, const AcDbBlockTableRecord& block, const DxfRawRecord* old);
// The BLOCK and ENDBLK records of a block definition.
DxfRawRecord WriteBlockBegin(DxfWriteContext& ctx, const AcDbBlockTableRecord& block, const DxfRawRecord* old);
DxfRawRecord WriteBlockEnd(DxfWriteContext& ctx, const AcDbBlockTableRecord& block, const DxfRawRecord* old);
DxfRawRecord WriteDictionary(DxfWriteContext& ctx, const AcDbDictionary& dict, const DxfRawRecord* old);
DxfRawRecord WriteGroup(DxfWriteContext& ctx, const AcDbGroup& group, const DxfRawRecord* old);

// The codes each of them owns, for the merge.
std::span<const DxfOwnedCodes> LayerOwnedCodes();
std::span<const DxfOwnedCodes> BlockTableRecordOwnedCodes();
std::span<const DxfOwnedCodes> BlockBeginOwnedCodes();
std::span<const DxfOwnedCodes> DictionaryOwnedCodes();
std::span<const DxfOwnedCodes> GroupOwnedCodes();
