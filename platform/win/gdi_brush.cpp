#include "platform/win/gdi_brush.h"

#include <cstring>
#include <mutex>
#include <set>

struct HBRUSH__ {
  LOGBRUSH brush;
};

namespace {

struct GdiTable {
  std::mutex mutex;
  std::set<const void*> live;
};

GdiTable& Table() {
  static GdiTable t;
  return t;
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new HBRUSH__{{BS_SOLID, color, 0}};
  std::lock_guard lock(Table().mutex);
  Table().live.insert(b);
  return b;
}

BOOL DeleteObject(HGDIOBJ object) {
  {
    std::lock_guard lock(Table().mutex);
    if (!object || !Table().live.erase(object)) return FALSE;
  }
  delete static_cast<HBRUSH__*>(object);
  return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, void* out) {
  std::lock_guard lock(Table().mutex);
  if (!object || !Table().live.count(object)) return 0;
  if (!out) return sizeof(LOGBRUSH);
  if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
  std::memcpy(out, &static_cast<HBRUSH__*>(object)->brush, sizeof(LOGBRUSH));
  return sizeof(LOGBRUSH);
}

namespace win {
std::size_t LiveGdiObjectCount() {
  std::lock_guard lock(Table().mutex);
  return Table().live.size();
}
}  // namespace win
