/*
 * Creates logical palettes and tracks which one a context holds. Realising changes no colour: it
 * only reports the selected palette's entry count, or 0 while the atomic device flag is off.
 */
#include "platform/win/gdi_palette.h"

#include <atomic>

#include "platform/win/gdi_internal.h"

namespace {
std::atomic<bool> g_paletteDevice{false};
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return nullptr;
  auto* p = new HPALETTE__;
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  win::gdi::Register(p);
  return p;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
  auto* d = win::gdi::As<HDC__>(dc);
  auto* p = win::gdi::As<HPALETTE__>(palette);
  if (!d || !p) return nullptr;
  HPALETTE previous = d->palette;
  // Counting the new palette before releasing the old one keeps a reselected palette above 0 (1,
  // 2, 1), so DeleteObject refuses it throughout.
  ++p->selections;
  if (auto* old = win::gdi::As<HPALETTE__>(previous)) --old->selections;
  d->palette = palette;
  return previous;
}

UINT RealizePalette(HDC dc) {
  auto* d = win::gdi::As<HDC__>(dc);
  if (!d) return GDI_ERROR;
  auto* p = win::gdi::As<HPALETTE__>(d->palette);
  return g_paletteDevice && p ? static_cast<UINT>(p->entries.size()) : 0;
}

namespace win {
void SetPaletteDevice(bool palette) { g_paletteDevice = palette; }
bool IsPaletteDevice() { return g_paletteDevice; }
}  // namespace win
