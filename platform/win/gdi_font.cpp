/*
 * Builds cairo fonts from font descriptions and measures text with them. CreateFontIndirectW
 * settles the character height, makes the scaled font, works out its metrics once and registers
 * the object last, so a handle is found only when it is complete. The measuring functions then
 * read those stored metrics from the context's current font, and Advance gives text widths both to
 * them and during creation.
 */
#include "platform/win/gdi_font.h"

#include <cmath>
#include <cwchar>
#include <mutex>

#include "platform/rx/utf8.h"
#include "platform/win/gdi_internal.h"

namespace {

// The one face every face name maps to.
constexpr const char* kFace = "DejaVu Sans";
constexpr double kDefaultEm = 13;

cairo_font_options_t* Options() {
  static cairo_font_options_t* options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    // Whole-pixel advances and extents, as GDI measures text.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    return o;
  }();
  return options;
}

// The caller owns the result. The size goes into the font matrix with an identity transform, so em
// is in surface pixels; the face can be dropped because the scaled font holds its own reference.
cairo_scaled_font_t* ScaledFont(bool bold, bool italic, double em) {
  cairo_font_face_t* face = cairo_toy_font_face_create(
      kFace, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, em, em);
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, Options());
  cairo_font_face_destroy(face);
  return font;
}

// Cell height (ascent + descent) per pixel of character height.
double CellPerEm(bool bold, bool italic) {
  // Measuring at 1000 pixels keeps the rounding of hinted extents to about a thousandth; 1.2
  // stands in when the font reports no height, since callers divide by the result.
  cairo_scaled_font_t* f = ScaledFont(bold, italic, 1000);
  cairo_font_extents_t e;
  cairo_scaled_font_extents(f, &e);
  cairo_scaled_font_destroy(f);
  return e.ascent + e.descent > 0 ? (e.ascent + e.descent) / 1000 : 1.2;
}

}  // namespace

HFONT__::~HFONT__() {
  if (font) cairo_scaled_font_destroy(font);
}

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  if (!description) return nullptr;
  auto* f = new HFONT__;
  f->log = *description;
  f->log.lfFaceName[LF_FACESIZE - 1] = 0;
  const bool bold = f->log.lfWeight >= FW_SEMIBOLD;
  const bool italic = f->log.lfItalic != 0;
  const double height = std::fabs(static_cast<double>(f->log.lfHeight));
  // Only a positive height covers the whole cell and must be converted: at a ratio of 1.25,
  // lfHeight 20 gives em 16, while -20 gives em 20.
  if (f->log.lfHeight < 0)
    f->em = height;
  else if (f->log.lfHeight > 0)
    f->em = height / CellPerEm(bold, italic);
  else
    f->em = kDefaultEm;
  f->em = std::fmin(std::fmax(f->em, 1.0), 2000.0);
  f->font = ScaledFont(bold, italic, f->em);

  cairo_font_extents_t e;
  cairo_scaled_font_extents(f->font, &e);
  TEXTMETRICW& m = f->metrics;
  m.tmAscent = static_cast<LONG>(std::ceil(e.ascent));
  m.tmDescent = static_cast<LONG>(std::ceil(e.descent));
  m.tmHeight = m.tmAscent + m.tmDescent;
  // What the cell has beyond the character height: ascent 13 and descent 4 with em 13 leave 4.
  m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - static_cast<LONG>(std::lround(f->em)));
  m.tmExternalLeading = std::max<LONG>(0, static_cast<LONG>(std::lround(e.height - e.ascent - e.descent)));
  m.tmAveCharWidth = static_cast<LONG>(std::lround(win::gdi::Advance(f, L"x")));
  m.tmMaxCharWidth = static_cast<LONG>(std::ceil(e.max_x_advance));
  // A weight of 0 is reported as 400, matching the regular face it got.
  m.tmWeight = f->log.lfWeight ? f->log.lfWeight : FW_NORMAL;
  m.tmItalic = f->log.lfItalic;
  m.tmUnderlined = f->log.lfUnderline;
  m.tmStruckOut = f->log.lfStrikeOut;
  m.tmCharSet = f->log.lfCharSet;
  win::gdi::Register(f);
  return f;
}

namespace win::gdi {

const HFONT__* CurrentFont(const HDC__* dc) {
  if (auto* f = As<HFONT__>(dc->font)) return f;
  return As<HFONT__>(GetStockObject(SYSTEM_FONT));
}

double Advance(const HFONT__* font, std::wstring_view text) {
  if (text.empty()) return 0;
  const std::string utf8 = Utf8FromWide(text);
  cairo_text_extents_t e;
  cairo_scaled_font_text_extents(font->font, utf8.c_str(), &e);
  return e.x_advance;
}

}  // namespace win::gdi

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  auto* d = win::gdi::As<HDC__>(dc);
  if (!d || !metrics) return FALSE;
  *metrics = win::gdi::CurrentFont(d)->metrics;
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, const wchar_t* text, int count, SIZE* size) {
  auto* d = win::gdi::As<HDC__>(dc);
  // Null text is accepted only with a count of 0, which gives width 0 but still the font's height.
  if (!d || !size || count < 0 || (count > 0 && !text)) return FALSE;
  const HFONT__* f = win::gdi::CurrentFont(d);
  size->cx = static_cast<LONG>(std::lround(win::gdi::Advance(f, std::wstring_view(text ? text : L"", count))));
  size->cy = f->metrics.tmHeight;
  return TRUE;
}
