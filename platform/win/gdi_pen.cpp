/*
 * Checks the style and width, fills a new pen, keeps the low 24 bits of the colour and registers
 * the pen.
 */
#include "platform/win/gdi_pen.h"

#include "platform/win/gdi_internal.h"

HPEN CreatePen(int style, int width, COLORREF color) {
  if (width < 0 || (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL)) return nullptr;
  auto* p = new HPEN__;
  p->log.lopnStyle = static_cast<UINT>(style);
  p->log.lopnWidth = {width, 0};
  p->log.lopnColor = color & 0x00FFFFFFu;
  win::gdi::Register(p);
  return p;
}
