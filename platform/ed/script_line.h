#pragma once
// The forms an answer line takes: a point "x,y" or "x,y,z", a window
// "W x1,y1 x2,y2", an object handle (hexadecimal), the cancel line "^C" (or
// the Escape character), and comment lines that begin with ';'. Blanks around
// the commas and at the ends of a line do not matter.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ge/point3d.h"

namespace ed {

std::wstring_view Trim(std::wstring_view text);

bool IsCancelLine(std::wstring_view line);
bool IsCommentLine(std::wstring_view line);

// A finite decimal number, the whole text.
std::optional<double> ParseNumber(std::wstring_view text);
// "x,y" (z = 0) or "x,y,z".
std::optional<AcGePoint3d> ParsePoint(std::wstring_view text);

struct WindowCorners {
  AcGePoint3d first;
  AcGePoint3d second;
};
// "W" (any case), then two points.
std::optional<WindowCorners> ParseWindow(std::wstring_view text);

// 1 to 16 hexadecimal digits, not 0.
std::optional<std::uint64_t> ParseHandle(std::wstring_view text);

}  // namespace ed
