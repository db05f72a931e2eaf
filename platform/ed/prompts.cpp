/*
 * Asks for keywords, strings and points through ReadPromptAnswer. acedInitGet leaves flags and
 * keywords in one global slot; the next prompt takes them and empties the slot, so they hold for
 * one prompt and must be set again before another. Keyword and point prompts pass a wrong answer
 * to RejectAnswer, whose result decides between asking again and RTCAN.
 */
#include "platform/ed/prompts.h"

#include <cwchar>
#include <mutex>
#include <string>
#include <utility>

#include "platform/db/acut_string.h"
#include "platform/ed/command_line.h"
#include "platform/ed/input_point.h"
#include "platform/ed/keyword_list.h"
#include "platform/ed/script_line.h"

namespace {

struct InitGet {
  int flags = 0;
  ed::KeywordList keywords;
};

std::mutex g_initGetMutex;
InitGet g_initGet;

InitGet TakeInitGet() {
  std::lock_guard lock(g_initGetMutex);
  return std::exchange(g_initGet, InitGet{});
}

const wchar_t* OrEmpty(const wchar_t* text) { return text ? text : L""; }

}  // namespace

int acedInitGet(int flags, const wchar_t* keywords) {
  std::lock_guard lock(g_initGetMutex);
  g_initGet.flags = flags;
  g_initGet.keywords = ed::KeywordList(OrEmpty(keywords));
  return RTNORM;
}

int acedGetKword(const wchar_t* prompt, wchar_t* result, std::size_t size) {
  // Taken before the arguments are checked, so a refused call uses the settings up too.
  const InitGet init = TakeInitGet();
  if (!result || size == 0) return RTREJ;
  result[0] = L'\0';
  std::wstring text;
  while (ed::ReadPromptAnswer(OrEmpty(prompt), text)) {
    std::wstring value;
    if (text.empty()) {
      if (!(init.flags & RSG_NONULL)) return RTNONE;
      if (!ed::RejectAnswer(L"Requires an answer.")) return RTCAN;
      continue;
    }
    // The list comes before RSG_OTHER: "SE" for "SEttings" returns the full keyword, and only text
    // that matches nothing is passed on as typed.
    if (auto keyword = init.keywords.match(text)) {
      value = *keyword;
    } else if (init.flags & RSG_OTHER) {
      value = text;
    } else {
      if (!ed::RejectAnswer(L"Invalid option keyword.")) return RTCAN;
      continue;
    }
    // The size includes the terminating null: 4 holds "ABC" but not "ABCD", which leaves result
    // empty.
    if (value.size() >= size) return RTINPUTTRUNCATED;
    std::wmemcpy(result, value.c_str(), value.size() + 1);
    return RTNORM;
  }
  return RTCAN;
}

int acedGetFullString(int cronly, const wchar_t* prompt, wchar_t*& result) {
  // The settings are not used here, but must not reach a later prompt.
  TakeInitGet();
  result = nullptr;
  std::wstring text, raw;
  if (!ed::ReadPromptAnswer(OrEmpty(prompt), text, &raw)) return RTCAN;
  if (cronly) text = raw;
  else text = text.substr(0, text.find_first_of(L" \t"));
  result = acutNewString(text.c_str());
  return RTNORM;
}

int acedGetPoint(const ads_point /*base*/, const wchar_t* prompt, ads_point result) {
  const InitGet init = TakeInitGet();
  if (!result) return RTREJ;
  std::wstring text;
  while (ed::ReadPromptAnswer(OrEmpty(prompt), text)) {
    if (text.empty()) {
      if (!(init.flags & RSG_NONULL)) return RTNONE;
      if (!ed::RejectAnswer(L"Requires a point.")) return RTCAN;
      continue;
    }
    const auto point = ed::ParsePoint(text);
    if (!point) {
      if (!ed::RejectAnswer(L"Invalid point.")) return RTCAN;
      continue;
    }
    // A point equal to the cursor's does not call the monitors again.
    if (!(ed::CursorPosition() == *point)) ed::MoveCursor(*point);
    result[0] = point->x;
    result[1] = point->y;
    result[2] = point->z;
    return RTNORM;
  }
  return RTCAN;
}
