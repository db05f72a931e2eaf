#pragma once
// Group-code values as numbers: strict parsing (blanks around the number are
// allowed, anything else, NaN, infinity or out of range is not) and shortest
// exact formatting, so that a number written and read again is the same double.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A value without the blanks around it (spaces, tabs and carriage returns: a
// CR left at the end of a trimmed name would be taken for part of the line
// ending once written, so the name would not read back the same).
std::string_view TrimDxfValue(std::string_view s);

std::optional<double> ParseDxfDouble(std::string_view text);
std::optional<int64_t> ParseDxfInt(std::string_view text);
// Handles are up to 16 hexadecimal digits; 0 is no handle.
std::optional<uint64_t> ParseDxfHandle(std::string_view text);

std::string FormatDxfDouble(double v);
std::string FormatDxfHandle(uint64_t handle);
