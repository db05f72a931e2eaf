#pragma once

#include <cstdint>

#include "platform/rx/error_status.h"

// Transparency of an entity: by layer, by block, or an alpha value from 0
// (clear) to 255 (opaque).
class AcCmTransparency {
 public:
  enum transparencyMethod : int { kByLayer = 0, kByBlock = 1, kByAlpha = 2 };

  AcCmTransparency() = default;  // by layer
  explicit AcCmTransparency(std::uint8_t alpha) : m_method(kByAlpha), m_alpha(alpha) {}

  transparencyMethod method() const { return m_method; }
  void setMethod(transparencyMethod method) { m_method = method; }
  bool isByLayer() const { return m_method == kByLayer; }
  bool isByBlock() const { return m_method == kByBlock; }
  bool isByAlpha() const { return m_method == kByAlpha; }

  std::uint8_t alpha() const { return m_alpha; }
  void setAlpha(std::uint8_t alpha);
  // The opacity as a fraction, 0 (clear) to 1 (opaque); outside that range,
  // or NaN, fails with eOutOfRange.
  double alphaPercent() const { return m_alpha / 255.0; }
  Acad::ErrorStatus setAlphaPercent(double fraction);

  friend bool operator==(const AcCmTransparency& a, const AcCmTransparency& b);

 private:
  transparencyMethod m_method = kByLayer;
  std::uint8_t m_alpha = 255;
};
