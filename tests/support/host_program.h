#pragma once
// Runs the host program as a user would, with its standard streams in files.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace host_program {

inline std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A word for the shell, whatever it holds.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Run {
  int status = -1;
  std::string out, err;
};

// The program with the arguments (already quoted), standard input from the
// text; the streams go through files in `dir`. With `cwd` it runs in that
// folder.
inline Run RunProgram(const std::string& program, const std::string& arguments, const std::string& stdinText,
                      const std::filesystem::path& dir, const std::filesystem::path& cwd = {}) {
  const std::filesystem::path in = dir / "stdin.txt", out = dir / "stdout.txt", err = dir / "stderr.txt";
  Write(in, stdinText);
  const std::string command = (cwd.empty() ? std::string() : "cd " + Quote(cwd.string()) + " && ") + Quote(program) + " " + arguments + " < " + Quote(in.string()) + " > " +
                              Quote(out.string()) + " 2> " + Quote(err.string());
  Run r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Read(out);
  r.err = Read(err);
  return r;
}

}  // namespace host_program
