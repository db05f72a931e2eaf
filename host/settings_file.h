#pragma once
// The settings file: the settings record as one binary archive, little-endian,
// fields in declaration order after a fixed header (signature, archive version
// 17, the sizes 4 4 4 8 of int, long, float and double, and an int32 1). The
// 64-bit builds write the signature's length and the layer name's length as
// 8-byte counts, the 32-bit builds as 4-byte counts; the layer name is UTF-16LE.
//
// The file lives in the user's configuration folder:
//   SetSettingsFilePath(path)            (the host program's --settings), else
//   $ORVELLE_SETTINGS, else
//   $XDG_CONFIG_HOME/orvelle/settings.bin, else ~/.config/orvelle/settings.bin

#include <cstddef>
#include <string>
#include <vector>

#include "host/settings.h"

// The width of the two counts in the file of this build: 8 or 4 bytes.
std::size_t SettingsCountBytes();

// The archive of a record (its format tag written as it stands).
std::vector<unsigned char> EncodeSettings(const BoundarySettings& record,
                                          std::size_t countBytes = SettingsCountBytes());
// The record an archive holds, or the defaults when it is empty, foreign,
// damaged, truncated or of another format tag; never a partly read record.
// Bytes after the last field are ignored.
BoundarySettings DecodeSettings(const unsigned char* data, std::size_t size,
                                std::size_t countBytes = SettingsCountBytes());

// Sets the record's format tag and replaces the file with its archive. The new
// file is written beside the old one and renamed over it, so a crash leaves
// either the old file or the new one. A file that cannot be written is skipped
// silently. Always StatusOk.
int WriteSettingsFile(BoundarySettings& record, const std::wstring& path);
// Fills the record from the file (see DecodeSettings); a file that cannot be
// opened leaves it unchanged. Always StatusOk.
int ReadSettingsFile(BoundarySettings& record, const std::wstring& path);

// Writes a copy of the record, its custom tolerance raised to at least
// MinCustomTolerance, to the settings file. The record is not changed.
void SaveSettingsStore(const BoundarySettings& record);
// Reads the settings file into GlobalSettings (made with the defaults when
// there is none yet) when the file exists.
void LoadSettingsStore();

// The settings file's path; empty when no home folder can be found.
std::wstring SettingsFilePath();
// Names the settings file for the rest of the process; empty goes back to the
// usual place.
void SetSettingsFilePath(const std::wstring& path);
