#pragma once
// The '!' lines the editor itself carries out: "!hover x,y", "!tick N",
// "!select ..." and "!png FILE" (see command_line.h).

#include <string>
#include <utility>
#include <vector>

#include "platform/ed/command_line.h"

namespace ed {

std::vector<std::pair<std::wstring, ScriptAction>> BuiltinScriptActions();

}  // namespace ed
