#include "ui/background_painting.h"

#include "platform/win/gdi.h"
#include "platform/win/kit/window.h"

HBRUSH CreateParentBackgroundBrush(HWND control, HWND background) {
  RECT whole{};
  RECT under{};
  if (!GetWindowRect(background, &whole) || !GetWindowRect(control, &under)) return nullptr;
  const int width = whole.right - whole.left;
  const int height = whole.bottom - whole.top;
  MapWindowPoints(nullptr, background, reinterpret_cast<POINT*>(&under), 2);
  const int cw = under.right - under.left;
  const int ch = under.bottom - under.top;

  const HDC windowDc = GetDC(background);
  const HDC rendered = CreateCompatibleDC(windowDc);
  const HBITMAP renderedBitmap = CreateCompatibleBitmap(windowDc, width, height);
  const HGDIOBJ oldRendered = SelectObject(rendered, renderedBitmap);
  SendMessageW(background, WM_ERASEBKGND, reinterpret_cast<WPARAM>(rendered), 0);
  SendMessageW(background, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(rendered),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);

  const HDC part = CreateCompatibleDC(windowDc);
  const HBITMAP partBitmap = CreateCompatibleBitmap(windowDc, cw, ch);
  const HGDIOBJ oldPart = SelectObject(part, partBitmap);
  BitBlt(part, 0, 0, cw, ch, rendered, under.left, under.top, SRCCOPY);
  SelectObject(part, oldPart);
  const HBRUSH brush = CreatePatternBrush(partBitmap);

  DeleteObject(partBitmap);
  DeleteDC(part);
  SelectObject(rendered, oldRendered);
  DeleteObject(renderedBitmap);
  DeleteDC(rendered);
  ReleaseDC(background, windowDc);
  return brush;
}

void DrawBevelFrame(Gdiplus::Graphics& graphics, const Gdiplus::Rect& r, Gdiplus::ARGB light, Gdiplus::ARGB dark) {
  const Gdiplus::SmoothingMode previous = graphics.GetSmoothingMode();
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  Gdiplus::Pen black(Gdiplus::Color(0xFF000000), 1.0f);
  Gdiplus::Pen lightPen(Gdiplus::Color(light), 1.0f);
  Gdiplus::Pen darkPen(Gdiplus::Color(dark), 1.0f);
  const int x = r.X, y = r.Y, w = r.Width, h = r.Height;
  graphics.DrawRectangle(&black, x, y, w - 1, h - 1);
  graphics.DrawLine(&lightPen, x + 1, y + 1, x + 1, y + h - 2);
  graphics.DrawLine(&lightPen, x + 1, y + 1, x + w - 2, y + 1);
  graphics.DrawLine(&darkPen, x + w - 2, y + 2, x + w - 2, y + h - 2);
  graphics.DrawLine(&darkPen, x + 2, y + h - 2, x + w - 2, y + h - 2);
  graphics.SetSmoothingMode(previous);
}

void PaintGradientBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) {
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);

  Gdiplus::LinearGradientBrush across(rect, Gdiplus::Color(0xFF094A74), Gdiplus::Color(0xFF056F5A),
                                      Gdiplus::LinearGradientModeHorizontal);
  const Gdiplus::Color stops[3] = {Gdiplus::Color(0xFF094A74), Gdiplus::Color(0xFF20798C),
                                   Gdiplus::Color(0xFF056F5A)};
  const Gdiplus::REAL positions[3] = {0.0f, 0.5f, 1.0f};
  across.SetInterpolationColors(stops, positions, 3);
  graphics.FillRectangle(&across, rect);

  const Gdiplus::SmoothingMode previous = graphics.GetSmoothingMode();
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
  const Gdiplus::Rect band(rect.X, rect.Y, rect.Width, 25);
  Gdiplus::LinearGradientBrush down(band, Gdiplus::Color(0xDC91CAC3), Gdiplus::Color(0x00FFFFFF),
                                    Gdiplus::LinearGradientModeVertical);
  graphics.FillRectangle(&down, band);
  graphics.SetSmoothingMode(previous);

  DrawBevelFrame(graphics, rect, 0xFF87C0B9, 0xFF6DA5A8);
}

Gdiplus::Bitmap* RenderGradientBackground(int width, int height) {
  auto* bitmap = new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat32bppARGB);
  Gdiplus::Graphics graphics(bitmap);
  PaintGradientBackground(graphics, Gdiplus::Rect(0, 0, width, height));
  return bitmap;
}

Gdiplus::Bitmap* CopyBitmapPart(Gdiplus::Bitmap& source, int x, int y, int width, int height) {
  return source.Clone(x, y, width, height, Gdiplus::PixelFormat32bppARGB);
}
