#include "host/text_constants.h"

const std::wstring ProductName = L"Orvelle";
const std::wstring DefaultLayerName = L"Orvelle";
const std::wstring HostName = L"BricsCAD";
// Reserved names: no link in the plug-in leads to someone else's site.
const std::wstring ProductWebHost = L"www.orvelle.example";
const std::wstring MakerName = L"Orvelle Software";
const std::wstring MakerDomain = L"orvelle.example";
const std::wstring GlobalKeywordSettings = L"SEttings";
const std::wstring GlobalKeywordAbout = L"ABout";
const std::wstring GlobalKeywordImport = L"IMport";
const std::wstring GlobalKeywordExport = L"EXport";
