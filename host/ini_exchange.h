#pragma once
// The settings as INI text: what ORVL_CONFIG's export writes and its import
// reads (CAppContext::RunConfigCommand and the three operations beside it in
// app_context.h). Section and key names are texts of the context's message
// table, the same in every language.

#include <string>
#include <string_view>

class BoundarySettings;
class CAppContext;

// The whole INI text of the record, lines ending in "\n" except the last (the
// favourite layer name). A mode whose field holds no value of its group writes
// none of the group's lines.
std::wstring ComposeSettingsIni(const CAppContext& context, const BoundarySettings& record);

// Reads the keys it knows from INI data (UTF-8) into the record and leaves
// every other field as it was. False, with the record untouched, when the
// data are no INI text. A value that does not convert is traced and skipped.
bool ApplySettingsIni(const CAppContext& context, std::string_view data, BoundarySettings& record);

// Writes the composed text to a file, every line end as CR LF, the text as
// UTF-8. False when the file cannot be written.
bool WriteSettingsIniFile(const std::wstring& path, const std::wstring& text);
