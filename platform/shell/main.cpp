/*
 * Decodes the arguments, parses them and runs the host, whose result becomes the exit code.
 */
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rx/utf8.h"
#include "platform/shell/host_options.h"
#include "platform/shell/host_session.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(WideFromUtf8(argv[i]));
  std::wstring error;
  const auto options = ParseHostOptions(arguments, error);
  // A bad line prints error and usage on stderr and exits with 2; asked-for help goes to stdout
  // with 0.
  if (!options) {
    std::fprintf(stderr, "orvelle-host: %s\n%s", Utf8FromWide(error).c_str(), Utf8FromWide(HostUsage()).c_str());
    return kHostCannotStart;
  }
  if (options->help) {
    std::fputs(Utf8FromWide(HostUsage()).c_str(), stdout);
    return kHostOk;
  }
  return RunHost(*options);
}
