#include "platform/ed/printf.h"

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/ed/ads.h"
#include "platform/ed/command_line.h"

namespace {

// The C library's wide printf reads "%s" as a narrow string; the host's reads
// it as a wide one. Every s and c conversion without a length gets "l".
std::wstring WideConversions(const wchar_t* format) {
  std::wstring out;
  for (const wchar_t* p = format; *p; ++p) {
    out += *p;
    if (*p != L'%') continue;
    ++p;
    if (*p == L'%') {
      out += *p;
      continue;
    }
    // flags, width, precision, length
    bool hasLength = false;
    while (*p && std::wcschr(L"-+ #0123456789.*hlLqjzt", *p)) {
      if (std::wcschr(L"hlLqjzt", *p)) hasLength = true;
      out += *p++;
    }
    if (!*p) break;
    if ((*p == L's' || *p == L'c') && !hasLength) out += L'l';
    out += *p;
  }
  return out;
}

}  // namespace

int acutPrintf(const wchar_t* format, ...) {
  if (!format) return RTERROR;
  const std::wstring wide = WideConversions(format);
  std::vector<wchar_t> buffer(256);
  while (true) {
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer.data(), buffer.size(), wide.c_str(), args);
    va_end(args);
    if (n >= 0) {
      ed::Print(std::wstring_view(buffer.data(), static_cast<std::size_t>(n)));
      return RTNORM;
    }
    // vswprintf answers -1 both when the text does not fit and for a bad
    // format; a limit keeps the second from growing without end.
    if (buffer.size() >= (1u << 22)) return RTERROR;
    buffer.resize(buffer.size() * 4);
  }
}
