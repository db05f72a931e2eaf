#pragma once
// GDI+ brushes and pens. Gradients interpolate colour and alpha separately (not
// premultiplied) and repeat past their ends.

#include <cairo.h>

#include <vector>

#include "platform/win/gdiplus_types.h"

namespace Gdiplus {

class Brush {
 public:
  virtual ~Brush() = default;
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  Status GetLastStatus() const { return m_status; }

  // A new cairo pattern that paints this brush in the graphics' space.
  virtual cairo_pattern_t* MakePattern() const = 0;

 protected:
  Brush() = default;
  mutable Status m_status = Ok;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : m_color(color) {}
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);
  cairo_pattern_t* MakePattern() const override;

 private:
  Color m_color;
};

class LinearGradientBrush : public Brush {
 public:
  // From the rectangle's left edge to its right (horizontal), top to bottom
  // (vertical) or corner to corner (the diagonals).
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
  LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);

  // A preset blend: `count` colours at positions from 0 to 1, rising, the first
  // 0 and the last 1 (else InvalidParameter and the brush is unchanged).
  Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
  INT GetInterpolationColorCount() const { return m_preset ? static_cast<INT>(m_stops.size()) : 0; }
  Status SetWrapMode(WrapMode mode);
  cairo_pattern_t* MakePattern() const override;

 private:
  struct Stop {
    REAL position;
    Color color;
  };
  PointF m_from, m_to;
  std::vector<Stop> m_stops;
  bool m_preset = false;
  WrapMode m_wrap = WrapModeTile;
};

class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);
  REAL GetWidth() const { return m_width; }
  Status SetWidth(REAL width);
  Status GetLastStatus() const { return Ok; }

 private:
  Color m_color;
  REAL m_width;
};

}  // namespace Gdiplus
