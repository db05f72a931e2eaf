/*
 * Keeps a colour as a method plus the data that method uses, with index and components stored side
 * by side. The setters keep the index in step with the method, while stale components may remain
 * and are ignored by the comparison.
 */
#include "platform/db/color.h"

Acad::ErrorStatus AcCmColor::setColorMethod(AcCm::ColorMethod method) {
  switch (method) {
    case AcCm::kByLayer: setByLayer(); return Acad::eOk;
    case AcCm::kByBlock: setByBlock(); return Acad::eOk;
    // The components are kept, so after setByLayer, which zeroes them, this gives black.
    case AcCm::kByColor: m_method = method; m_index = 7; return Acad::eOk;
    case AcCm::kByACI:
      m_method = method;
      // Coming from by layer (256) or by block (0), the index is no palette entry and becomes 7; a
      // valid one such as 5 is kept.
      if (m_index < 1 || m_index > 255) m_index = 7;
      return Acad::eOk;
    case AcCm::kForeground:
    case AcCm::kNone: m_method = method; m_index = 7; return Acad::eOk;
  }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcCmColor::setColorIndex(std::uint16_t index) {
  if (index > 256) return Acad::eOutOfRange;
  m_red = m_green = m_blue = 0;
  m_index = index;
  m_method = index == 256 ? AcCm::kByLayer : index == 0 ? AcCm::kByBlock : AcCm::kByACI;
  return Acad::eOk;
}

std::uint16_t AcCmColor::colorIndex() const {
  switch (m_method) {
    case AcCm::kByLayer: return 256;
    case AcCm::kByBlock: return 0;
    case AcCm::kByACI: return m_index;
    default: return 7;
  }
}

Acad::ErrorStatus AcCmColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  m_method = AcCm::kByColor;
  m_index = 7;
  m_red = red;
  m_green = green;
  m_blue = blue;
  return Acad::eOk;
}

bool operator==(const AcCmColor& a, const AcCmColor& b) {
  if (a.m_method != b.m_method) return false;
  if (a.m_method == AcCm::kByACI) return a.m_index == b.m_index;
  if (a.m_method == AcCm::kByColor) return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue;
  return true;
}
