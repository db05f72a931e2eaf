/*
 * Runs a Python script once for a whole batch of commands and turns what it prints into one
 * RefereeFile per command. The commands go in and the answers come out through two files named
 * after the process, so test processes running side by side keep apart. A line starting with
 * "file" opens a new answer, and the lines after it fill that answer until the next one.
 */
#include "referee.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// Beside this file.
std::string Script() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/') + 1) + "ezdxf_referee.py";
}
}  // namespace

bool RefereeAvailable() {
  static const bool available = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
  return available;
}

std::vector<RefereeFile> RunReferee(const std::vector<std::string>& commands) {
  const std::string base = std::string(ORVELLE_BINARY_DIR) + "/referee_" + std::to_string(getpid());
  {
    // The block closes the stream, and so flushes it, before the shell reads the file.
    std::ofstream in(base + ".in");
    for (const auto& c : commands) in << c << "\n";
  }
  const std::string cmd = "/usr/bin/python3 " + Script() + " < " + base + ".in > " + base + ".out 2>&1";
  std::vector<RefereeFile> out;
  if (std::system(cmd.c_str()) != 0) {
    out.resize(commands.size());
    for (auto& f : out) f.failure = "the referee did not run";
    return out;
  }
  std::ifstream answers(base + ".out");
  std::string line;
  // Points into out, whose elements may move when it grows, so it is set anew after each
  // emplace_back.
  RefereeFile* current = nullptr;
  while (std::getline(answers, line)) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "file") {
      out.emplace_back();
      current = &out.back();
      continue;
    }
    // Standard error is in the same output, so text printed before the first answer is dropped
    // here.
    if (!current) continue;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (verb == "failure") current->failure = rest;
    else if (verb == "error") current->errors.push_back(rest);
    else if (verb == "count") {
      std::istringstream r(rest);
      std::string type;
      int n = 0;
      r >> type >> n;
      current->counts[type] = n;
    } else if (verb != "end") {
      std::vector<std::string> split{verb};
      std::istringstream r(rest);
      for (std::string w; r >> w;) split.push_back(w);
      current->lines.push_back(std::move(split));
    }
  }
  std::remove((base + ".in").c_str());
  std::remove((base + ".out").c_str());
  // Callers match answers to commands by index; a command left without an answer gets an empty
  // one.
  out.resize(commands.size());
  return out;
}
