/*
 * Window classes live as shared records in the window table, and icon handles as pointers in a
 * separate list. Registering, removing and describing a class all run the same search under the
 * table's lock. Loading an icon decodes a PNG resource through a memory reader, redraws it at the
 * wanted size and enters the result in the icon list, which has its own mutex. Destroying or
 * measuring an icon starts with a look-up there, so an unknown handle is compared but not read.
 */
#include "platform/win/window_class.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "platform/win/resources.h"
#include "platform/win/window_internal.h"

using namespace win::detail;

struct HICON__ {
  cairo_surface_t* image = nullptr;
  SIZE size;
};

namespace {

bool SameName(const std::wstring& a, const wchar_t* b) {
  const std::size_t n = std::wcslen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// Call with the table locked. The instance must match exactly, so system classes are found by a
// null instance and not by a module's handle. The shared pointer keeps the record alive after it
// leaves the list.
std::shared_ptr<WindowClass> Registered(Table& t, const wchar_t* name, HINSTANCE instance) {
  for (const auto& c : t.classes)
    if (c->registered && c->instance == instance && SameName(c->name, name)) return c;
  return nullptr;
}

struct IconTable {
  std::mutex mutex;
  std::vector<HICON> live;
};

IconTable& Icons() {
  // Allocated once and not deleted, so the list and its mutex still work while static objects are
  // destroyed at exit.
  static IconTable* t = new IconTable;
  return *t;
}

struct PngReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  // `at` stays at or below `size`, so the subtraction cannot wrap. With 8 of 10 bytes read, a
  // request for 4 finds 2 left and fails without copying.
  if (r->size - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* d) {
  if (!d || d->cbSize != sizeof(WNDCLASSEXW) || !d->lpszClassName || !d->lpfnWndProc) return 0;
  Table& t = Windows();
  Lock lock(t.mutex);
  if (Registered(t, d->lpszClassName, d->hInstance)) return 0;
  auto c = std::make_shared<WindowClass>();
  c->name = d->lpszClassName;
  c->instance = d->hInstance;
  c->style = d->style;
  c->procedure = d->lpfnWndProc;
  c->cursor = d->hCursor;
  c->background = d->hbrBackground;
  c->icon = d->hIcon;
  c->smallIcon = d->hIconSm;
  t.classes.push_back(c);
  // The mask keeps the atom between 0xC000 and 0xFFFF: with three classes in the list it is
  // 0xC003.
  return static_cast<ATOM>(0xC000 + (t.classes.size() & 0x3FFF));
}

ATOM RegisterClassW(const WNDCLASSW* d) {
  if (!d) return 0;
  // The default member values fill in cbSize, which the call below checks, and leave hIconSm null.
  WNDCLASSEXW ex;
  ex.style = d->style;
  ex.lpfnWndProc = d->lpfnWndProc;
  ex.cbClsExtra = d->cbClsExtra;
  ex.cbWndExtra = d->cbWndExtra;
  ex.hInstance = d->hInstance;
  ex.hIcon = d->hIcon;
  ex.hCursor = d->hCursor;
  ex.hbrBackground = d->hbrBackground;
  ex.lpszMenuName = d->lpszMenuName;
  ex.lpszClassName = d->lpszClassName;
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(const wchar_t* className, HINSTANCE instance) {
  if (!className) return FALSE;
  Table& t = Windows();
  Lock lock(t.mutex);
  auto c = Registered(t, className, instance);
  if (!c || !c->instance || c->windows > 0) return FALSE;
  c->registered = false;
  std::erase(t.classes, c);
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, const wchar_t* className, WNDCLASSEXW* d) {
  if (!className || !d) return FALSE;
  Table& t = Windows();
  Lock lock(t.mutex);
  auto c = Registered(t, className, instance);
  // A module's own class hides a system class of the same name.
  if (!c) c = Registered(t, className, nullptr);
  if (!c) return FALSE;
  d->cbSize = sizeof(WNDCLASSEXW);
  d->style = c->style;
  d->lpfnWndProc = c->procedure;
  d->hInstance = c->instance;
  d->hIcon = c->icon;
  d->hCursor = c->cursor;
  d->hbrBackground = c->background;
  d->lpszMenuName = nullptr;
  // Points at the caller's string, not the stored name, so it lasts only as long as that string
  // does.
  d->lpszClassName = className;
  d->hIconSm = c->smallIcon;
  return TRUE;
}

int GetClassNameW(HWND window, wchar_t* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const std::wstring name = win::WindowClassName(window);
  // One place is kept for the terminator: for "Button" and a size of 5, four characters are copied
  // and 4 is returned.
  const int n = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::copy_n(name.begin(), n, buffer);
  buffer[n] = 0;
  return n;
}

HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int cx, int cy, UINT) {
  if (type != IMAGE_ICON || !name) return nullptr;
  HRSRC found = FindResourceW(instance, name, RT_ICON);
  if (!found) found = FindResourceW(instance, name, RT_GROUP_ICON);
  if (!found) return nullptr;
  const DWORD size = SizeofResource(instance, found);
  const void* bytes = LockResource(LoadResource(instance, found));
  if (!bytes || size == 0) return nullptr;
  PngReader reader{static_cast<const unsigned char*>(bytes), size};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  // Each side defaults by itself: a 64 x 64 image asked for at 32 x 0 becomes 32 x 64.
  if (cx <= 0) cx = w;
  if (cy <= 0) cy = h;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
  cairo_t* cr = cairo_create(image);
  cairo_scale(cr, static_cast<double>(cx) / w, static_cast<double>(cy) / h);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  auto* icon = new HICON__{image, {cx, cy}};
  std::lock_guard lock(Icons().mutex);
  Icons().live.push_back(icon);
  return icon;
}

BOOL DestroyIcon(HICON icon) {
  {
    std::lock_guard lock(Icons().mutex);
    auto it = std::find(Icons().live.begin(), Icons().live.end(), icon);
    if (it == Icons().live.end()) return FALSE;
    // Removing the entry under the lock lets one of two racing calls go on to free the icon; the
    // other gets FALSE.
    Icons().live.erase(it);
  }
  cairo_surface_destroy(icon->image);
  delete icon;
  return TRUE;
}

namespace win {

bool IconSize(HICON icon, SIZE& size) {
  std::lock_guard lock(Icons().mutex);
  if (std::find(Icons().live.begin(), Icons().live.end(), icon) == Icons().live.end()) return false;
  size = icon->size;
  return true;
}

std::size_t LiveIconCount() {
  std::lock_guard lock(Icons().mutex);
  return Icons().live.size();
}

}  // namespace win
