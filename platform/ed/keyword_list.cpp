#include "platform/ed/keyword_list.h"

#include <cwctype>

#include "platform/ed/script_line.h"
#include "platform/ed/text_case.h"

namespace ed {
namespace {

std::vector<std::wstring> SplitWords(std::wstring_view text) {
  std::vector<std::wstring> words;
  std::wstring word;
  for (wchar_t c : text) {
    if (std::iswspace(static_cast<wint_t>(c))) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::wstring Capitals(std::wstring_view keyword) {
  std::wstring caps;
  for (wchar_t c : keyword)
    if (IsUpper(c)) caps += c;
  return caps;
}

// The shortest start of the keyword that holds all its capitals; the whole
// keyword when it has none.
std::size_t ShortestStart(std::wstring_view keyword) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (IsUpper(keyword[i])) n = i + 1;
  return n == 0 ? keyword.size() : n;
}

// Index of the keyword the answer names, trying the stronger forms of match
// over the whole list before the weaker ones, so that "SE" picks "SE" over
// "SEttings" wherever the two stand.
std::optional<std::size_t> Find(const std::vector<std::wstring>& keywords, std::wstring_view answer) {
  for (std::size_t i = 0; i < keywords.size(); ++i)
    if (EqualsNoCase(keywords[i], answer)) return i;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    const std::wstring caps = Capitals(keywords[i]);
    if (!caps.empty() && EqualsNoCase(caps, answer)) return i;
  }
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (answer.size() >= ShortestStart(keywords[i]) && StartsWithNoCase(keywords[i], answer)) return i;
  }
  return std::nullopt;
}

}  // namespace

KeywordList::KeywordList(std::wstring_view text) {
  bool global = false;
  for (std::wstring& word : SplitWords(text)) {
    if (word == L"_" && !global) {
      global = true;
      continue;
    }
    (global ? m_global : m_local).push_back(std::move(word));
  }
  if (!global) m_global = m_local;
}

std::optional<std::wstring> KeywordList::match(std::wstring_view answer) const {
  answer = Trim(answer);
  if (answer.empty()) return std::nullopt;
  if (answer.front() == L'_') {
    answer.remove_prefix(1);
    if (answer.empty()) return std::nullopt;
    if (auto i = Find(m_global, answer)) return m_global[*i];
    return std::nullopt;
  }
  if (auto i = Find(m_local, answer)) return *i < m_global.size() ? m_global[*i] : m_local[*i];
  return std::nullopt;
}

}  // namespace ed
