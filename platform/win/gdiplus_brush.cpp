/*
 * Stores the colours, widths and gradient geometry of GDI+ brushes and pens, and turns a brush
 * into a cairo pattern on request. The setters change stored values only; MakePattern reads them
 * afresh and returns a new pattern that the caller must destroy, so a change shows from the next
 * fill on. A gradient built from bad geometry still exists but carries an error status, which
 * Graphics::Fill tests before it asks for a pattern.
 */
#include "platform/win/gdiplus_brush.h"

namespace Gdiplus {
namespace {

// cairo takes these components not premultiplied, so the bytes are only scaled to the range 0 to
// 1.
void AddStop(cairo_pattern_t* p, double at, const Color& c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

// Adding 0.5 before the cast rounds to the nearest value: halfway from 0 to 255 is 127.5 and gives
// 128. The difference is taken as int, so falling values work too.
BYTE Mix(BYTE a, BYTE b, double t) { return static_cast<BYTE>(a + (b - a) * t + 0.5); }

Color Mix(const Color& a, const Color& b, double t) {
  return Color(Mix(a.GetA(), b.GetA(), t), Mix(a.GetR(), b.GetR(), t), Mix(a.GetG(), b.GetG(), t),
               Mix(a.GetB(), b.GetB(), t));
}

}  // namespace

Status SolidBrush::GetColor(Color* color) const {
  if (!color) return InvalidParameter;
  *color = m_color;
  return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}

cairo_pattern_t* SolidBrush::MakePattern() const {
  return cairo_pattern_create_rgba(m_color.GetR() / 255.0, m_color.GetG() / 255.0, m_color.GetB() / 255.0,
                                   m_color.GetA() / 255.0);
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : m_stops{{0, color1}, {1, color2}} {
  const REAL l = rect.X, t = rect.Y, r = rect.X + rect.Width, b = rect.Y + rect.Height;
  switch (mode) {
    case LinearGradientModeVertical: m_from = {l, t}, m_to = {l, b}; break;
    case LinearGradientModeForwardDiagonal: m_from = {l, t}, m_to = {r, b}; break;
    case LinearGradientModeBackwardDiagonal: m_from = {r, t}, m_to = {l, b}; break;
    // Horizontal, which also takes any mode not listed above.
    default: m_from = {l, t}, m_to = {r, t}; break;
  }
  // Both sides must be positive, even the one that a horizontal or vertical gradient does not run
  // along.
  if (rect.Width <= 0 || rect.Height <= 0) m_status = InvalidParameter;
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                                static_cast<REAL>(rect.Height)),
                          color1, color2, mode) {}

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : m_from(point1), m_to(point2), m_stops{{0, color1}, {1, color2}} {
  if (point1.X == point2.X && point1.Y == point2.Y) m_status = OutOfMemory;  // as GDI+ answers a zero-length gradient
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(PointF(static_cast<REAL>(point1.X), static_cast<REAL>(point1.Y)),
                          PointF(static_cast<REAL>(point2.X), static_cast<REAL>(point2.Y)), color1, color2) {}

Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count) {
  // The checks come before m_stops is cleared, so a failure cannot leave a half-built blend.
  if (!colors || !positions || count < 2 || positions[0] != 0 || positions[count - 1] != 1) return InvalidParameter;
  // Written as a negated comparison so that NaN is refused too. Equal neighbours pass and make a
  // hard edge, since cairo keeps stops at one offset in the order they were added.
  for (INT i = 1; i < count; ++i)
    if (!(positions[i] >= positions[i - 1])) return InvalidParameter;
  m_stops.clear();
  for (INT i = 0; i < count; ++i) m_stops.push_back({positions[i], colors[i]});
  // From here on GetInterpolationColorCount reports the stops; until then it answers 0, although
  // the constructors store two.
  m_preset = true;
  return Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
  if (mode < WrapModeTile || mode > WrapModeClamp) return InvalidParameter;
  m_wrap = mode;
  return Ok;
}

cairo_pattern_t* LinearGradientBrush::MakePattern() const {
  cairo_pattern_t* p = cairo_pattern_create_linear(m_from.X, m_from.Y, m_to.X, m_to.Y);
  // Stops in between keep colour and alpha apart where the alpha changes, as
  // the blend is of colours that are not premultiplied.
  constexpr int kSteps = 16;
  for (std::size_t i = 0; i < m_stops.size(); ++i) {
    AddStop(p, m_stops[i].position, m_stops[i].color);
    // The last stop has no neighbour to blend with, and between equal alphas the two end stops are
    // enough.
    if (i + 1 == m_stops.size() || m_stops[i].color.GetA() == m_stops[i + 1].color.GetA()) continue;
    // From opaque red to fully transparent blue this adds 15 stops; the one at k = 8 lies halfway,
    // with red, blue and alpha all 128.
    for (int k = 1; k < kSteps; ++k) {
      const double t = static_cast<double>(k) / kSteps;
      AddStop(p, m_stops[i].position + (m_stops[i + 1].position - m_stops[i].position) * t,
              Mix(m_stops[i].color, m_stops[i + 1].color, t));
    }
  }
  // Clamp holds the end colours, tile starts over, and the remaining modes mirror the gradient.
  cairo_pattern_set_extend(p, m_wrap == WrapModeClamp ? CAIRO_EXTEND_PAD
                              : m_wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT
                                                       : CAIRO_EXTEND_REFLECT);
  return p;
}

Status Pen::GetColor(Color* color) const {
  if (!color) return InvalidParameter;
  *color = m_color;
  return Ok;
}

Status Pen::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}

Status Pen::SetWidth(REAL width) {
  // The negated test refuses NaN as well as negative widths. A width of 0 is stored as it is, and
  // Graphics::Stroke raises it to 1 when drawing.
  if (!(width >= 0)) return InvalidParameter;
  m_width = width;
  return Ok;
}

}  // namespace Gdiplus
