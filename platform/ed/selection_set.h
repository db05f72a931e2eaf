#pragma once
// Selection sets. A set is named by an ads_name that the editor hands out;
// acedSSFree ends it. Sets hold entities of the working drawing's model space.
//
// acedSSGet modes (a leading "_" is allowed and means nothing more here):
//   "I"    the pick-first set (the objects selected before the command): a
//          new set holding them, or RTERROR when there are none;
//   ":$"   arg1 is a const wchar_t* const[2]: the prompt for adding objects
//          (the second, for removing them, is not used);
//   ":K"   arg2 is a keyword list "local ... _ global ..." (without it, the one
//          of acedInitGet); a keyword answered at the prompt goes, as the global
//          keyword, to the keyword callback, and the prompt goes on;
//   ":S"   one selection line ends the prompt.
// Without "I" the user selects at the prompt, one line at a time: "ALL" (every
// entity of model space), "W x1,y1 x2,y2" (the entities inside the window),
// or an entity's handle; an empty line ends the selection (RTERROR when
// nothing was selected) and a cancel line gives RTCAN. Entities on frozen
// layers are never selected, nor those on locked layers (the prompt says
// how many were left out); a window also leaves out entities not shown (the
// entity or its layer off). The filter is not supported: it must be null.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/object_id.h"
#include "platform/ed/result_buffer.h"

int acedSSGet(const wchar_t* mode, const void* arg1, const void* arg2, const resbuf* filter, ads_name ss);
// RTERROR (and length 0) for a name that is no set.
int acedSSLength(const ads_name ss, std::int32_t* length);
// The entity name of member i (for acdbGetObjectId).
int acedSSName(const ads_name ss, std::int32_t i, ads_name entity);
int acedSSFree(const ads_name ss);
// The pick-first set becomes the members of pset (null: none). unused must
// be null.
int acedSSSetFirst(const ads_name pset, const ads_name unused);

using AcEdSSGetKwordCallback = resbuf* (*)(const wchar_t* keyword);
// The callback the ":K" mode calls; what it returns is freed.
int acedSSSetKwordCallbackPtr(AcEdSSGetKwordCallback callback);
int acedSSGetKwordCallbackPtr(AcEdSSGetKwordCallback* callback);

namespace ed {

// The pick-first set now.
std::vector<AcDbObjectId> PickFirstSet();
// Selects at the command prompt ("!select ALL", "!select W ...", "!select
// handle handle ..."): the entities join the pick-first set. An error text
// when the selection cannot be read; empty arguments drop the selection.
std::wstring SelectAtCommandPrompt(std::wstring_view arguments);
// How many sets are in use (not freed).
std::size_t LiveSelectionSets();

}  // namespace ed
