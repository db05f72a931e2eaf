/*
 * Turns the command line into a HostOptions in one pass, then checks what only the whole line can
 * show: that a drawing was named and that the language id is a number in range. The first problem
 * found fills error and ends the parse.
 */
#include "platform/shell/host_options.h"

#include <cwchar>

const wchar_t* HostUsage() {
  return L"usage: orvelle-host [options] DRAWING.dxf\n"
         L"  --script FILE     answer prompts from FILE instead of the terminal (then end)\n"
         L"  --save FILE       save the drawing to FILE at the end\n"
         L"  --png FILE        save a picture of the model space (with transients) at the end\n"
         L"  --module FILE     the plug-in module to load (default: the one beside the program)\n"
         L"  --lang ID         the host's language id (1049 Russian; default 1033)\n"
         L"  --settings FILE   the plug-in's settings file\n"
         L"  --trace FILE      write debugger traces to FILE\n";
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::wstring>& arguments, std::wstring& error) {
  HostOptions options;
  // Ties an option name to the string it fills. An empty target also means not given yet, which is
  // why empty values are refused below.
  struct Valued {
    const wchar_t* name;
    std::wstring* target;
  };
  std::wstring language;
  const Valued valued[] = {{L"--script", &options.script},     {L"--save", &options.save},
                           {L"--png", &options.png},           {L"--module", &options.module},
                           {L"--lang", &language},             {L"--settings", &options.settings},
                           {L"--trace", &options.trace}};
  bool optionsEnd = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& a = arguments[i];
    // Help wins at once, without a drawing, but not over an error in an earlier argument.
    if (!optionsEnd && (a == L"--help" || a == L"-h")) {
      options.help = true;
      return options;
    }
    if (!optionsEnd && a == L"--") {
      optionsEnd = true;
      continue;
    }
    // A lone - is no option and is taken as the drawing.
    if (!optionsEnd && a.size() > 1 && a[0] == L'-') {
      // "--save=FILE" as well as "--save FILE".
      const std::size_t eq = a.find(L'=');
      const std::wstring name = a.substr(0, eq);
      const Valued* match = nullptr;
      for (const Valued& v : valued)
        if (name == v.name) match = &v;
      if (!match) {
        error = L"unknown option " + a;
        return std::nullopt;
      }
      std::wstring value;
      if (eq != std::wstring::npos) {
        // Split at the first =, so --save=a=b gives a=b.
        value = a.substr(eq + 1);
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like: --script --help names a script called
        // --help.
        value = arguments[++i];
      } else {
        error = L"option " + name + L" needs a value";
        return std::nullopt;
      }
      if (value.empty()) {
        error = L"option " + name + L" needs a value";
        return std::nullopt;
      }
      if (!match->target->empty()) {
        error = L"option " + name + L" given twice";
        return std::nullopt;
      }
      *match->target = value;
      continue;
    }
    if (!options.drawing.empty()) {
      error = L"only one drawing can be opened: " + options.drawing + L" and " + a;
      return std::nullopt;
    }
    options.drawing = a;
  }
  if (options.drawing.empty()) {
    error = L"no drawing given";
    return std::nullopt;
  }
  if (!language.empty()) {
    wchar_t* end = nullptr;
    const unsigned long id = std::wcstoul(language.c_str(), &end, 10);
    // The whole text must be a decimal number from 1 to 65535: 10x leaves end on the x, 70000 is
    // out of range. wcstoul accepts a minus sign and negates, hence the separate test.
    if (!end || *end || language[0] == L'-' || id == 0 || id > 0xFFFF) {
      error = L"--lang needs a language id such as 1033 or 1049, not " + language;
      return std::nullopt;
    }
    options.language = static_cast<unsigned>(id);
  }
  return options;
}
