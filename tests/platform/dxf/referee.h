#pragma once
// The outside referee of these tests: Debian's ezdxf, run once for a batch of
// commands (see ezdxf_referee.py), its answers read back per file.

#include <map>
#include <string>
#include <vector>

struct RefereeFile {
  std::string failure;                           // ezdxf could not open the file
  std::vector<std::string> errors;               // what its audit found
  std::map<std::string, int> counts;             // entities by type, all blocks
  std::vector<std::vector<std::string>> lines;   // every other line, split into words
};

// Whether /usr/bin/python3 with ezdxf is there.
bool RefereeAvailable();
// Runs the commands ("count PATH", "describe PATH H...", "bbox PATH"); the
// answers by path, in command order.
std::vector<RefereeFile> RunReferee(const std::vector<std::string>& commands);
