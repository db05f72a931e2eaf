#pragma once
// Writing an object that was changed: the record made afresh from the
// database's state is merged with the record the object was read with, so
// that what the database does not model survives: reactors and extension
// dictionaries (102 groups), subclasses the writer does not know, extended
// data, and every group code of a known subclass that the writer does not own.

#include <span>
#include <string_view>
#include <vector>

#include "platform/dxf/raw_record.h"

// The group codes a writer owns in one subclass (its 100 marker; "" for the
// pairs before the first marker, as in R12 files). Owned pairs come from the
// fresh record only; the old record's other pairs are kept after them. A
// subclass the fresh record does not write loses its owned codes too.
struct DxfOwnedCodes {
  std::string_view marker;
  std::vector<int> codes;
  bool whole = false;  // the fresh subclass replaces the old one whole
};

// For a subclass the list does not name, the codes the fresh record holds in
// it are owned; the head's 0, 5, 105 and 330 pairs always are. When the
// result says the same as the old record (the same owned pairs, numbers
// compared by value up to rounding), the old record comes back unchanged,
// byte for byte.
DxfRawRecord MergeDxfRecord(const DxfRawRecord& fresh, const DxfRawRecord& old,
                            std::span<const DxfOwnedCodes> owned = {});
