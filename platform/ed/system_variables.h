#pragma once
// System variables. Names match without regard to case. The editor's own:
// CMDECHO, SNAPMODE, SNAPUNIT, SNAPBASE, OSMODE. Read only, from the current
// view (view.h): CVPORT, SCREENSIZE, VIEWSIZE, VIEWCTR, VIEWDIR, TARGET,
// VIEWMODE, LENSLENGTH, FRONTZ, BACKZ, VIEWTWIST. An unknown name, a value of
// the wrong type or out of range, and a read-only variable give RTERROR.

#include <string>
#include <string_view>

#include "platform/ed/result_buffer.h"
#include "platform/ge/point3d.h"

int acedGetVar(const wchar_t* name, resbuf* result);
int acedSetVar(const wchar_t* name, const resbuf* value);

namespace ed {

// For the editor's own use; 0 and the origin for a name that is no variable.
int IntegerVariable(std::wstring_view name);
AcGePoint3d PointVariable(std::wstring_view name);

// Whether the name is a variable a user may set from the command prompt.
bool IsSettableVariable(std::wstring_view name);
// The value as the command line shows it ("1", "0.5000,0.5000").
std::wstring VariableText(std::wstring_view name);
// Sets a variable from typed text; an error text when it cannot be.
std::wstring SetVariableFromText(std::wstring_view name, std::wstring_view text);

// Every variable back to its value at start (for tests and a new drawing).
void ResetVariables();

}  // namespace ed
