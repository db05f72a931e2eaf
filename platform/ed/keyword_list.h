#pragma once
// A prompt's keyword list, "local ... _ global ...": the keywords in the
// host's language, an underscore, and the same keywords in English. Without
// the underscore the local keywords are the global ones too.
//
// An answer matches a local keyword when it is, without regard to case, the
// whole keyword, its capital letters ("SE" for "SEttings"), or a longer start
// of the keyword that covers every capital ("SET"). An answer with a leading
// underscore matches a global keyword the same way. Either way the match
// stands for the global keyword, so callers compare one language only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ed {

class KeywordList {
 public:
  KeywordList() = default;
  explicit KeywordList(std::wstring_view text);

  bool empty() const { return m_local.empty() && m_global.empty(); }
  const std::vector<std::wstring>& localKeywords() const { return m_local; }

  // The global keyword the answer stands for; nullopt when it matches none.
  std::optional<std::wstring> match(std::wstring_view answer) const;

 private:
  std::vector<std::wstring> m_local;
  std::vector<std::wstring> m_global;
};

}  // namespace ed
