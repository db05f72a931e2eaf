/*
 * Turns a colour index into RGB through a table of 256 entries, built once on the first lookup and
 * only read afterwards.
 */
#include "platform/dxf/color_index.h"

#include <array>
#include <cmath>

namespace {

uint8_t Channel(double v) { return static_cast<uint8_t>(std::lround(v)); }

// Hue h in degrees, brightness v in 0..255, saturation s in 0..1.
AciRgb FromHsv(double h, double v, double s) {
  // The strongest channel ends at v and the weakest at m. For h 30, v 255, s 1: c is 255, m is 0,
  // x is 127.5, and sector 0 gives (255, 128, 0) after rounding.
  const double c = v * s, m = v - c;
  const double hp = h / 60.0;
  const double x = c * (1.0 - std::fabs(std::fmod(hp, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {Channel(r + m), Channel(g + m), Channel(b + m)};
}

std::array<AciRgb, 256> MakePalette() {
  std::array<AciRgb, 256> p{};
  const AciRgb basic[10] = {{255, 255, 255}, {255, 0, 0},   {255, 255, 0},   {0, 255, 0},   {0, 255, 255},
                            {0, 0, 255},     {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  for (int i = 0; i < 10; ++i) p[static_cast<std::size_t>(i)] = basic[i];
  const double levels[5] = {255, 165, 127, 76, 38};
  for (int i = 10; i < 250; ++i) {
    // The integer division gives ten neighbouring indexes one hue: 30 to 39 have 30 degrees.
    // Within them each pair shares a brightness, the odd index at half saturation.
    const double hue = (i / 10 - 1) * 15.0;
    const double value = levels[(i % 10) / 2];
    p[static_cast<std::size_t>(i)] = FromHsv(hue, value, i % 2 == 0 ? 1.0 : 0.5);
  }
  for (int i = 250; i < 256; ++i) {
    auto g = static_cast<uint8_t>(51 * (i - 250));
    p[static_cast<std::size_t>(i)] = {g, g, g};
  }
  return p;
}

}  // namespace

AciRgb AciToRgb(int index) {
  static const std::array<AciRgb, 256> palette = MakePalette();
  if (index < 1 || index > 255) return palette[0];
  return palette[static_cast<std::size_t>(index)];
}
