/*
 * Hands out a numbered token for each GDI+ start and keeps the live ones in a mutex-guarded set,
 * which shutdown shrinks and GdiplusStartCount measures.
 */
#include <mutex>
#include <set>

#include "platform/win/gdiplus_types.h"

namespace {

struct Starts {
  std::mutex mutex;
  std::set<ULONG_PTR> tokens;
  // Counts from 1, so the 0 that GdiplusStartup stores before its version check never equals a
  // live token.
  ULONG_PTR next = 1;
};

Starts& Tokens() {
  // Never deleted, so a shutdown during static destruction still finds it.
  static Starts* starts = new Starts;
  return *starts;
}

}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  *token = 0;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  if (output) *output = {};
  Starts& s = Tokens();
  std::lock_guard lock(s.mutex);
  *token = s.next++;
  s.tokens.insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  Starts& s = Tokens();
  std::lock_guard lock(s.mutex);
  s.tokens.erase(token);
}

}  // namespace Gdiplus

namespace win {
int GdiplusStartCount() {
  Starts& s = Tokens();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.tokens.size());
}
}  // namespace win
