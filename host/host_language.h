#pragma once
// The host's product language id (a Windows LCID; 1049 is Russian).

#include <cstdint>

std::int32_t HostLanguageId();
// Until the host's application services carry the language: the host program's
// --lang and the tests set it here.
void SetHostLanguageId(std::int32_t id);
