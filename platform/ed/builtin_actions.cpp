/*
 * Maps verbs to handlers that check their argument text, act, and return an error text or an empty
 * string for success. Nothing is reported here; the caller decides what an error leads to.
 */
#include "platform/ed/builtin_actions.h"

#include "platform/ed/input_point.h"
#include "platform/ed/picture.h"
#include "platform/ed/script_line.h"
#include "platform/ed/selection_set.h"
#include "platform/win/timer.h"

namespace ed {
namespace {

std::wstring Hover(std::wstring_view arguments) {
  const auto point = ParsePoint(arguments);
  if (!point) return L"!hover expects a point x,y.";
  MoveCursor(*point);
  return {};
}

std::wstring Tick(std::wstring_view arguments) {
  const auto n = ParseNumber(arguments.empty() ? std::wstring_view(L"1") : arguments);
  // The range is tested before the cast because converting a double outside int's range is
  // undefined. 2.5 casts to 2, differs from it and is refused.
  if (!n || *n < 1 || *n > 1e6 || *n != static_cast<int>(*n))
    return L"!tick expects a whole number of periods from 1 to 1000000.";
  win::ElapseTimerPeriods(static_cast<int>(*n));
  return {};
}

std::wstring Png(std::wstring_view arguments) {
  if (arguments.empty()) return L"!png expects a file name.";
  std::wstring error;
  if (!SaveModelSpacePicture(std::wstring(arguments), error)) return L"No picture: " + error;
  return {};
}

}  // namespace

std::vector<std::pair<std::wstring, ScriptAction>> BuiltinScriptActions() {
  return {{L"hover", Hover}, {L"tick", Tick}, {L"select", SelectAtCommandPrompt}, {L"png", Png}};
}

}  // namespace ed
