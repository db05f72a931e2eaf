#pragma once
// The host program's command line:
//   orvelle-host [options] DRAWING.dxf
//     --script FILE     answer prompts from FILE instead of the terminal (then end)
//     --save FILE       save the drawing to FILE at the end
//     --png FILE        save a picture of the model space (with transients) at the end
//     --module FILE     the plug-in module to load (default: the one beside the program)
//     --lang ID         the host's language id (1049 Russian; default 1033)
//     --settings FILE   the plug-in's settings file
//     --trace FILE      write debugger traces to FILE

#include <optional>
#include <string>
#include <vector>

struct HostOptions {
  std::wstring drawing;
  std::wstring script;
  std::wstring save;
  std::wstring png;
  std::wstring module;
  unsigned language = 1033;
  std::wstring settings;
  std::wstring trace;
  bool help = false;
};

// The options, or an error text for a command line that cannot be run.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::wstring>& arguments, std::wstring& error);

const wchar_t* HostUsage();
