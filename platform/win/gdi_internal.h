#pragma once
// What the GDI stand-in keeps behind its handles. Shared by the gdi*.cpp files
// only; callers see opaque handles.

#include <cairo.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gdi.h"

namespace win::gdi {

struct Object {
  explicit Object(UINT kind) : kind(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  // GetObjectW: the description's size, and with `out` the bytes written (0 when
  // `size` is too small).
  virtual int Describe(int size, void* out) const = 0;

  UINT kind;
  bool stock = false;
  std::atomic<int> selections{0};  // contexts holding it selected
};

// Files a new object under its handle (its own address) and returns it.
Object* Register(Object* object, bool stock = false);
// The live object of that handle, null when there is none.
Object* Find(const void* handle);
// Drops an object from the table (its owner deletes it); false when it was not there.
bool Unregister(Object* object);

template <class T>
T* As(const void* handle) {
  Object* o = Find(handle);
  return o && T::Accepts(o->kind) ? static_cast<T*>(o) : nullptr;
}

// Writes `value` as the description when it fits.
template <class T>
int DescribeAs(const T& value, int size, void* out) {
  if (!out) return sizeof(T);
  if (size < static_cast<int>(sizeof(T))) return 0;
  *static_cast<T*>(out) = value;
  return sizeof(T);
}

// Sets the cairo source to an opaque COLORREF.
void SetSourceColor(cairo_t* cr, COLORREF color);

// An ARGB32 image surface, checked: null when cairo could not make it.
cairo_surface_t* NewImage(int width, int height);
// An ARGB32 copy of the part (x, y, width, height) of any image surface; null
// when it cannot be made.
cairo_surface_t* CopyImage(cairo_surface_t* source, int x, int y, int width, int height);

}  // namespace win::gdi

struct HBRUSH__ : win::gdi::Object {
  HBRUSH__() : Object(OBJ_BRUSH) {}
  ~HBRUSH__() override;
  static bool Accepts(UINT kind) { return kind == OBJ_BRUSH; }
  int Describe(int size, void* out) const override { return win::gdi::DescribeAs(log, size, out); }
  // Sets the brush as the cairo source, tiled from logical (0, 0); false for a
  // hollow brush.
  bool SetSource(cairo_t* cr) const;

  LOGBRUSH log;
  cairo_surface_t* pattern = nullptr;  // BS_PATTERN: the brush's own copy
};

struct HPEN__ : win::gdi::Object {
  HPEN__() : Object(OBJ_PEN) {}
  static bool Accepts(UINT kind) { return kind == OBJ_PEN; }
  int Describe(int size, void* out) const override { return win::gdi::DescribeAs(log, size, out); }
  LOGPEN log;
};

struct HFONT__ : win::gdi::Object {
  HFONT__() : Object(OBJ_FONT) {}
  ~HFONT__() override;
  static bool Accepts(UINT kind) { return kind == OBJ_FONT; }
  int Describe(int size, void* out) const override { return win::gdi::DescribeAs(log, size, out); }

  LOGFONTW log;
  cairo_scaled_font_t* font = nullptr;
  double em = 13;
  TEXTMETRICW metrics;
};

struct HBITMAP__ : win::gdi::Object {
  HBITMAP__() : Object(OBJ_BITMAP) {}
  ~HBITMAP__() override;
  static bool Accepts(UINT kind) { return kind == OBJ_BITMAP; }
  int Describe(int size, void* out) const override;

  cairo_surface_t* surface = nullptr;
  unsigned char* memory = nullptr;  // a DIB section's pixels (owned), else null
  LONG headerHeight = 0;            // a DIB section's biHeight (its sign gives the row order)
  HDC selectedInto = nullptr;       // the memory context holding it (not for stock bitmaps)
};

struct HPALETTE__ : win::gdi::Object {
  HPALETTE__() : Object(OBJ_PAL) {}
  static bool Accepts(UINT kind) { return kind == OBJ_PAL; }
  int Describe(int size, void* out) const override {
    return win::gdi::DescribeAs(static_cast<WORD>(entries.size()), size, out);
  }
  std::vector<PALETTEENTRY> entries;
};

struct HDC__ : win::gdi::Object {
  explicit HDC__(UINT kind) : Object(kind) {}
  ~HDC__() override;
  static bool Accepts(UINT kind) { return kind == OBJ_DC || kind == OBJ_MEMDC; }
  int Describe(int, void*) const override { return 0; }
  bool memory() const { return kind == OBJ_MEMDC; }
  // Logical to surface pixels.
  double DeviceX(double x) const { return x + origin.x; }
  double DeviceY(double y) const { return y + origin.y; }

  cairo_t* cr = nullptr;
  cairo_surface_t* target = nullptr;  // the surface drawn on (referenced by cr)
  POINT origin;                       // where logical (0, 0) lies on the surface
  HBITMAP bitmap = nullptr;
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  POINT position;  // MoveToEx / LineTo
};

namespace win::gdi {
// The brush a caller passed: a live brush, or the system colour brush of a
// (HBRUSH)(COLOR_x + 1) value. Null otherwise.
HBRUSH__* ResolveBrush(HBRUSH brush);
// Fills logical pixels [x, x + w) x [y, y + h) with the brush, replacing them.
void FillWithBrush(HDC__* dc, const HBRUSH__* brush, double x, double y, double w, double h);
// Fills with an opaque colour, replacing.
void FillWithColor(HDC__* dc, COLORREF color, double x, double y, double w, double h);
// Points the context's cairo context at a (new) target surface.
void AttachTarget(HDC__* dc, cairo_surface_t* surface, POINT origin, const RECT* clip);
// Stock objects by index (created at first use).
HGDIOBJ Stock(int index);
// The 1 x 1 bitmap of a fresh memory context.
HBITMAP StockBitmap();
}  // namespace win::gdi

namespace win {
bool IsPaletteDevice();
}  // namespace win

namespace win::gdi {
// The context's font (the stock font when its own is gone).
const HFONT__* CurrentFont(const HDC__* dc);
// The advance width of a run of text in pixels.
double Advance(const HFONT__* font, std::wstring_view text);
}  // namespace win::gdi
