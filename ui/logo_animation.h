#pragma once
// The animated logo both dialogs show while a run works: ten frames stepped by
// an animation thread and drawn by the dialog's thread over the part of the
// dialog's background under the logo area.

#include <atomic>
#include <functional>
#include <list>
#include <memory>

#include "platform/win/gdiplus.h"
#include "platform/win/types.h"
#include "ui/skin_images.h"

class CLogoAnimation {
 public:
  // Loads the ten frames from the module; a frame that fails to load stays in
  // the list without an image and draws as nothing.
  CLogoAnimation();

  // On the animation thread: the cursor wraps past the last frame, the
  // current frame becomes the cursor's image, and the cursor moves on.
  void Step();
  Gdiplus::Bitmap* CurrentFrame() const { return m_CurrentFrame.load(); }

  // Composes `background` stretched to the area and the current frame at the
  // area's width (its own aspect) off screen, then copies the result onto the
  // window at `area` (client coordinates). `attributes` (may be null) recolour
  // the frame.
  void Draw(HWND window, const RECT& area, Gdiplus::Bitmap* background,
            const Gdiplus::ImageAttributes* attributes = nullptr) const;

  std::list<std::unique_ptr<GResource>> m_Frames;

 private:
  std::list<std::unique_ptr<GResource>>::iterator m_FrameCursor;
  // Written by the animation thread, read by the dialog's thread.
  std::atomic<Gdiplus::Bitmap*> m_CurrentFrame{nullptr};
};

// The animation thread of a dialog: steps the frames and posts `frameMessage`
// to `window` every 25 ms; after the pass that finds `running` false it sleeps
// `lastSleepMs` and ends. A set cancel flag ends it at its next pass.
void AnimateLogo(CLogoAnimation& logo, HWND window, UINT frameMessage, const std::function<bool()>& running,
                 int lastSleepMs);
