/*
 * One process-wide atomic id, 1033 until set, which threads share without a lock.
 */
#include "host/host_language.h"

#include <atomic>

namespace {
std::atomic<std::int32_t> LanguageId{1033};
}

std::int32_t HostLanguageId() { return LanguageId.load(); }

void SetHostLanguageId(std::int32_t id) { LanguageId.store(id); }
