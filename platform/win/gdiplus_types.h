/*
 * Supplies the small value types and codes that the drawing and image code pass around. Color
 * packs four channels into one 32-bit value and converts to and from COLORREF, while the
 * rectangles store a corner and a size and work out the far edges on request. Nothing here checks
 * or normalises its values; functions that take them do that. Start-up is the one stateful part:
 * GdiplusStartup yields a token that the caller keeps and later gives to GdiplusShutdown.
 */
#pragma once
// GDI+ basics: status codes, colours, rectangles, modes, start-up.

#include <cstdint>

#include "platform/win/types.h"

namespace Gdiplus {

using REAL = float;
using INT = int;
using UINT32 = std::uint32_t;
using ARGB = DWORD;
using PixelFormat = INT;

// Ok is 0, so a status used as a condition is true on failure.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};
using GpStatus = Status;

// Our images all hold 32-bit colour with alpha; the other formats are accepted
// and stored the same way.
inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// Image::GetBounds reports UnitPixel.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };

enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,  // as None
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};

enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};

enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };

// ImageAttributes::SetColorMatrix takes only the default here and answers NotImplemented to the
// others.
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };

// SetColorMatrix accepts Default and Bitmap, which share one stored matrix; the remaining types
// give NotImplemented.
enum ColorAdjustType {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
};

// 0xAARRGGBB, not premultiplied.
class Color {
 public:
  Color() = default;  // opaque black
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  // Alpha comes first: Color(128, 255, 0, 0) is half-transparent red, 0x80FF0000.
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  Color(ARGB argb) : m_argb(argb) {}  // implicit: callers pass ARGB values where a Color is taken

  // The cast to BYTE drops the channels above the wanted one: for 0x80FF4020, shifting by 16
  // leaves 0x80FF, and the cast keeps 0xFF as red.
  BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(m_argb); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  ARGB GetValue() const { return m_argb; }
  void SetValue(ARGB argb) { m_argb = argb; }
  // Alpha is lost, and the byte order turns round, because COLORREF keeps red in its lowest byte:
  // 0xFF102030 becomes 0x00302010.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  // COLORREF carries no alpha, so the colour becomes opaque whatever it was before.
  void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

  static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Each channel is widened before its shift. A BYTE would otherwise promote to signed int, and
    // an alpha of 128 or more shifted by 24 would reach the sign bit.
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }

 private:
  ARGB m_argb = 0xFF000000u;
};

struct Point {
  INT X = 0;
  INT Y = 0;
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
};

struct PointF {
  REAL X = 0;
  REAL Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
};

struct Rect {
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  // One past the last covered column: X 10 and Width 5 give 15, while the fill ends at pixel 14.
  // GetBottom works likewise for rows.
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
};

struct RectF {
  REAL X = 0;
  REAL Y = 0;
  REAL Width = 0;
  REAL Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
};

// The defaults pass the checks in GdiplusStartup, so a default-constructed input needs no output
// structure.
struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

// GdiplusStartup resets both hooks to null when it is given this structure.
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Version 1 only (else UnsupportedGdiplusVersion); a suppressed background
// thread needs `output` (else InvalidParameter). Each start gives its own token.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Ends the start of that token; unknown tokens are ignored.
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

namespace win {
// How many GDI+ starts have not been shut down.
int GdiplusStartCount();
}  // namespace win
