/*
 * Collects the names a shared object exports by running nm through the shell and keeping the last
 * word of each output line.
 */
#pragma once
// The dynamic symbols a shared object defines, as nm lists them.

#include <cstdio>
#include <set>
#include <string>

inline std::set<std::string> ExportedSymbols(const std::string& path) {
  std::set<std::string> names;
  const std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t blank = text.rfind(' ');
    // "0000000000001139 T foo" is stored as "foo"; the set drops repeats.
    names.insert(blank == std::string::npos ? text : text.substr(blank + 1));
  }
  pclose(pipe);
  return names;
}
