#pragma once
// A result buffer: one typed value, optionally chained to the next. The
// editor hands them out (acedGetVar fills one the caller owns; a keyword
// callback may return a chain) and acutRelRb frees a chain.

#include "platform/ed/ads.h"

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  wchar_t* rstring;  // owned by the buffer when it came from acutNewRb
  std::int32_t rlong;
  ads_name rlname;
};

struct resbuf {
  resbuf* rbnext = nullptr;
  short restype = RTNONE;
  ads_u_val resval{};
};

// A zeroed buffer of the given type; the caller frees it with acutRelRb.
resbuf* acutNewRb(int type);
// Frees the chain and, for string buffers, their strings. Null is allowed.
int acutRelRb(resbuf* chain);
