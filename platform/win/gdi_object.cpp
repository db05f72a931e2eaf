/*
 * Keeps the table of live GDI objects, stock objects included. Register files an object under its
 * own address, and lookups use a handle only as a key, so an unknown one is refused without being
 * dereferenced. One mutex guards the table and the count, but not the objects: Find releases it
 * before returning, so the caller must keep the object alive while using it. Stock objects are
 * built together on first use and stay out of the count.
 */
#include <mutex>
#include <unordered_map>

#include "platform/win/gdi_internal.h"

namespace win::gdi {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<const void*, Object*> live;
  std::size_t created = 0;  // live objects that are not stock
};

Registry& Objects() {
  static Registry* registry = new Registry;  // outlives objects freed at exit
  return *registry;
}

HBRUSH__* StockBrush(UINT style, COLORREF color) {
  auto* b = new HBRUSH__;
  b->log = {style, color, 0};
  Register(b, true);
  return b;
}

HPEN__* StockPen(UINT style, COLORREF color) {
  auto* p = new HPEN__;
  p->log.lopnStyle = style;
  p->log.lopnWidth = {1, 0};
  p->log.lopnColor = color;
  Register(p, true);
  return p;
}

HFONT StockFont() {
  LOGFONTW lf;
  lf.lfHeight = -13;
  const wchar_t face[] = L"MS Shell Dlg";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  HFONT f = CreateFontIndirectW(&lf);
  // Find takes the same non-recursive mutex, so it has to run before the lock below. The font was
  // registered as an ordinary object; the flag and the decrement turn it into a stock one that
  // leak checks do not count.
  Object* o = Find(f);
  std::lock_guard lock(Objects().mutex);
  o->stock = true;
  --Objects().created;
  return f;
}

// Indexes not set here (9 to 12, 14 and 16) stay null, and GetStockObject returns that null. The 1
// x 1 bitmap has no index and is kept apart.
struct StockTable {
  HGDIOBJ objects[18] = {};
  HBITMAP bitmap = nullptr;
  StockTable() {
    objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    objects[NULL_PEN] = StockPen(PS_NULL, 0);
    objects[SYSTEM_FONT] = StockFont();
    objects[DEFAULT_GUI_FONT] = objects[SYSTEM_FONT];
    auto* palette = new HPALETTE__;
    // The sixteen colours every display shows.
    const COLORREF base[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                               RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                               RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                               RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    for (COLORREF c : base) palette->entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    Register(palette, true);
    objects[DEFAULT_PALETTE] = palette;
    auto* b = new HBITMAP__;
    b->surface = NewImage(1, 1);
    Register(b, true);
    bitmap = b;
  }
};

// The table is built inside a static's initialiser, so nothing its constructor calls may come back
// here; creating the stock font measures with the new object itself, not through CurrentFont.
StockTable& Stocks() {
  static StockTable* table = new StockTable;
  return *table;
}

}  // namespace

Object* Register(Object* object, bool stock) {
  object->stock = stock;
  Registry& r = Objects();
  std::lock_guard lock(r.mutex);
  // The key is the Object address while callers pass the derived pointer, so Object has to stay
  // the first base of every handle type.
  r.live.emplace(object, object);
  if (!stock) ++r.created;
  return object;
}

Object* Find(const void* handle) {
  if (!handle) return nullptr;
  Registry& r = Objects();
  std::lock_guard lock(r.mutex);
  auto it = r.live.find(handle);
  return it == r.live.end() ? nullptr : it->second;
}

HGDIOBJ Stock(int index) {
  if (index < 0 || index >= 18) return nullptr;
  return Stocks().objects[index];
}

HBITMAP StockBitmap() { return Stocks().bitmap; }

void SetSourceColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

cairo_surface_t* NewImage(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // cairo reports failure through an error surface rather than null, and that surface must be
  // released too.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

cairo_surface_t* CopyImage(cairo_surface_t* source, int x, int y, int width, int height) {
  cairo_surface_t* copy = NewImage(width, height);
  if (!copy) return nullptr;
  cairo_surface_flush(source);
  cairo_t* cr = cairo_create(copy);
  // SOURCE copies alpha as it is instead of blending. The offset brings source pixel (x, y) to (0,
  // 0); parts beyond the source become transparent.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source, -x, -y);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy);
  return copy;
}

}  // namespace win::gdi

HGDIOBJ GetStockObject(int index) { return win::gdi::Stock(index); }

BOOL DeleteObject(HGDIOBJ object) {
  using namespace win::gdi;
  Registry& r = Objects();
  Object* o = nullptr;
  {
    std::lock_guard lock(r.mutex);
    auto it = object ? r.live.find(object) : r.live.end();
    if (it == r.live.end()) return FALSE;
    o = it->second;
    if (o->kind == OBJ_DC || o->kind == OBJ_MEMDC) return FALSE;  // contexts go through DeleteDC
    // Stock is tested before selections, so deleting a selected stock object still reports
    // success.
    if (o->stock) return TRUE;
    if (o->selections > 0) return FALSE;
    r.live.erase(it);
    --r.created;
  }
  // The object is already out of the table, so a second call cannot reach it, and its destructor
  // runs without the lock.
  delete o;
  return TRUE;
}

int GetObjectW(HGDIOBJ object, int size, void* out) {
  win::gdi::Object* o = win::gdi::Find(object);
  if (!o || size < 0) return 0;
  return o->Describe(size, out);
}

DWORD GetObjectType(HGDIOBJ object) {
  win::gdi::Object* o = win::gdi::Find(object);
  return o ? o->kind : 0;
}

namespace win {
std::size_t LiveGdiObjectCount() {
  gdi::Registry& r = gdi::Objects();
  std::lock_guard lock(r.mutex);
  return r.created;
}

namespace gdi {
// Contexts are deleted through DeleteDC, which calls this to drop them from the table.
bool Unregister(Object* object) {
  Registry& r = Objects();
  std::lock_guard lock(r.mutex);
  if (!r.live.erase(object)) return false;
  if (!object->stock) --r.created;
  return true;
}
}  // namespace gdi
}  // namespace win
