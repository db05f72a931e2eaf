#include "ui/logo_animation.h"

#include <boost/chrono.hpp>
#include <boost/thread/thread.hpp>

#include "engine/cancellation.h"
#include "platform/win/kit/module.h"
#include "platform/win/gdi.h"
#include "platform/win/kit/window.h"

CLogoAnimation::CLogoAnimation() {
  for (int i = 0; i < LogoFrameCount; ++i) {
    auto frame = std::make_unique<GResource>();
    frame->Load(LogoFirstFrameId + i, _Module.GetResourceInstance());
    m_Frames.push_back(std::move(frame));
  }
  m_FrameCursor = m_Frames.begin();
  m_CurrentFrame = (*m_FrameCursor)->m_pBitmap;
}

void CLogoAnimation::Step() {
  if (m_FrameCursor == m_Frames.end()) m_FrameCursor = m_Frames.begin();
  m_CurrentFrame = (*m_FrameCursor)->m_pBitmap;
  ++m_FrameCursor;
}

void CLogoAnimation::Draw(HWND window, const RECT& area, Gdiplus::Bitmap* background,
                          const Gdiplus::ImageAttributes* attributes) const {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  Gdiplus::Bitmap composed(width, height, Gdiplus::PixelFormat32bppARGB);
  {
    Gdiplus::Graphics graphics(&composed);
    if (background) graphics.DrawImage(background, Gdiplus::Rect(0, 0, width, height));
    if (Gdiplus::Bitmap* frame = CurrentFrame()) {
      Gdiplus::RectF bounds;
      Gdiplus::Unit unit = Gdiplus::UnitPixel;
      frame->GetBounds(&bounds, &unit);
      if (bounds.Width > 0) {
        const Gdiplus::REAL w = static_cast<Gdiplus::REAL>(width);
        graphics.DrawImage(frame, Gdiplus::RectF(0, 0, w, w * (bounds.Height / bounds.Width)), bounds.X,
                           bounds.Y, bounds.Width, bounds.Height, Gdiplus::UnitPixel, attributes);
      }
    }
  }
  const HDC dc = GetDC(window);
  {
    Gdiplus::Graphics onWindow(dc);
    onWindow.DrawImage(&composed, area.left, area.top, width, height);
  }
  ReleaseDC(window, dc);
}

void AnimateLogo(CLogoAnimation& logo, HWND window, UINT frameMessage, const std::function<bool()>& running,
                 int lastSleepMs) {
  try {
    for (;;) {
      if (IsAbortRequested()) ThrowAbort();
      logo.Step();
      PostMessageW(window, frameMessage, 0, 0);
      if (!running()) {
        boost::this_thread::sleep_for(boost::chrono::milliseconds(lastSleepMs));
        return;
      }
      boost::this_thread::sleep_for(boost::chrono::milliseconds(25));
    }
  } catch (const tnd_exception&) {
  }
}
