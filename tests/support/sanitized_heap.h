#pragma once
// ORVELLE_SANITIZED_HEAP is 1 where the address sanitizer's allocator takes
// the heap's place: tests of the heap itself, or that replace the global
// operator new, step aside there.

#if defined(__SANITIZE_ADDRESS__)
#define ORVELLE_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVELLE_SANITIZED_HEAP 1
#endif
#endif
#ifndef ORVELLE_SANITIZED_HEAP
#define ORVELLE_SANITIZED_HEAP 0
#endif
