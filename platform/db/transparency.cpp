/*
 * Stores an alpha value, directly or from a fraction, and compares two transparencies by method
 * first.
 */
#include "platform/db/transparency.h"

#include <cmath>

void AcCmTransparency::setAlpha(std::uint8_t alpha) {
  m_method = kByAlpha;
  m_alpha = alpha;
}

Acad::ErrorStatus AcCmTransparency::setAlphaPercent(double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0)) return Acad::eOutOfRange;
  // Rounds to the nearest step: 0.5 gives 127.5, stored as 128.
  setAlpha(static_cast<std::uint8_t>(std::lround(fraction * 255.0)));
  return Acad::eOk;
}

bool operator==(const AcCmTransparency& a, const AcCmTransparency& b) {
  if (a.m_method != b.m_method) return false;
  // setMethod leaves the old alpha behind, so it counts only when the method is by alpha.
  return a.m_method != AcCmTransparency::kByAlpha || a.m_alpha == b.m_alpha;
}
