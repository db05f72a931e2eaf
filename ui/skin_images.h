#pragma once
// The "PNG_DATA" images of the module as GDI+ bitmaps: the ten logo frames
// and the two button skin strips.

#include "platform/win/gdiplus.h"
#include "platform/win/types.h"

inline constexpr int LogoFirstFrameId = 130;  // 130 ... 139, shown in id order
inline constexpr int LogoFrameCount = 10;
inline constexpr int SkinStripId = 140;        // most buttons
inline constexpr int AccentSkinStripId = 141;  // START, PICK POINT, BUILD ALL, SELECT, APPLY

// One owned GDI+ bitmap, null when empty.
class CGdiPlusBitmap {
 public:
  CGdiPlusBitmap() = default;
  virtual ~CGdiPlusBitmap();
  CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
  CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

  Gdiplus::Bitmap* m_pBitmap = nullptr;
};

// A bitmap read from a "PNG_DATA" resource. The bitmap reads from a stream
// over a movable memory block, so the block stays locked while it lives.
class GResource : public CGdiPlusBitmap {
 public:
  GResource() = default;
  ~GResource() override;

  // Loads resource `id` of `module`, dropping what was held; true when the
  // bitmap is usable.
  bool Load(int id, HMODULE module);

 private:
  void Release();

  HGLOBAL m_hBuffer = nullptr;
};

// A 32-bit bitmap with alpha made from the image on a transparent background
// (owned by the caller); null for an empty holder.
HBITMAP MakeSkinBitmap(const CGdiPlusBitmap& image);
