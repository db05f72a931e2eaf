#pragma once
// Reading a drawing file whole, and saving one without ever leaving a half
// written target: the bytes go to a temporary file in the target's folder,
// which is flushed to disk and then renamed over the target.

#include <string>
#include <string_view>

// Files above this size are refused rather than read into memory.
constexpr std::size_t kMaxDrawingFileBytes = std::size_t{2} << 30;

// False with a message naming the path when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// False with a message when the save failed; the target is then as it was and
// no temporary file is left behind. A symbolic link as target is followed, so
// the file it names is replaced and the link kept; an existing target keeps its
// permissions.
bool SaveFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
