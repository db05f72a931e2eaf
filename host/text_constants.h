#pragma once
// The module's text constants, alive from load to unload.

#include <string>

// The product's name, bound into captions, the help-file name and the About texts.
extern const std::wstring ProductName;
// The favourite output layer of fresh settings, and the fallback output layer.
extern const std::wstring DefaultLayerName;
// The host's name, shown in the About box's title.
extern const std::wstring HostName;
// Host name of the product's web site, and the maker's name and web domain.
extern const std::wstring ProductWebHost;
extern const std::wstring MakerName;
extern const std::wstring MakerDomain;
// The global (untranslated) keywords of the selection and configuration prompts.
extern const std::wstring GlobalKeywordSettings;
extern const std::wstring GlobalKeywordAbout;
extern const std::wstring GlobalKeywordImport;
extern const std::wstring GlobalKeywordExport;
