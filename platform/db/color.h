#pragma once
// An entity or layer colour: by layer, by block, an index of the 256-colour
// index palette (1 to 255), or a true colour (red, green, blue).

#include <cstdint>

#include "platform/rx/error_status.h"

namespace AcCm {
enum ColorMethod : int {
  kByLayer = 0,
  kByBlock = 1,
  kByColor = 2,  // a true colour
  kByACI = 3,    // an index of the colour palette
  kForeground = 4,
  kNone = 5,
};
}  // namespace AcCm

class AcCmColor {
 public:
  AcCmColor() = default;  // by layer

  AcCm::ColorMethod colorMethod() const { return m_method; }
  Acad::ErrorStatus setColorMethod(AcCm::ColorMethod method);
  bool isByLayer() const { return m_method == AcCm::kByLayer; }
  bool isByBlock() const { return m_method == AcCm::kByBlock; }
  bool isByColor() const { return m_method == AcCm::kByColor; }
  bool isByACI() const { return m_method == AcCm::kByACI; }

  // 0 is by block, 256 by layer, 1 to 255 a palette index; anything else
  // fails with eOutOfRange and leaves the colour as it was.
  Acad::ErrorStatus setColorIndex(std::uint16_t index);
  // 256 by layer, 0 by block, the index for a palette colour, 7 (the
  // foreground colour) for a true colour or none.
  std::uint16_t colorIndex() const;

  Acad::ErrorStatus setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // The components of a true colour; 0 for the other methods.
  std::uint8_t red() const { return m_method == AcCm::kByColor ? m_red : 0; }
  std::uint8_t green() const { return m_method == AcCm::kByColor ? m_green : 0; }
  std::uint8_t blue() const { return m_method == AcCm::kByColor ? m_blue : 0; }

  void setByLayer() { *this = AcCmColor(); }
  void setByBlock() { setColorIndex(0); }

  friend bool operator==(const AcCmColor& a, const AcCmColor& b);

 private:
  AcCm::ColorMethod m_method = AcCm::kByLayer;
  std::uint16_t m_index = 256;
  std::uint8_t m_red = 0, m_green = 0, m_blue = 0;
};
