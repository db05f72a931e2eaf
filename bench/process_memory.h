#pragma once
// The memory of this process as the kernel counts it: the resident set now
// and its peak (VmRSS and VmHWM of /proc/self/status), in MiB.

#include <fstream>
#include <string>

namespace workload {

inline double StatusMiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  }
  return 0.0;
}

inline double ResidentMiB() { return StatusMiB("VmRSS"); }
inline double PeakResidentMiB() { return StatusMiB("VmHWM"); }

}  // namespace workload
