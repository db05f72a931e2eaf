#include "ui/skin_images.h"

#include <cstring>

#include "platform/win/global_memory.h"
#include "platform/win/resources.h"

CGdiPlusBitmap::~CGdiPlusBitmap() { delete m_pBitmap; }

GResource::~GResource() { Release(); }

void GResource::Release() {
  delete m_pBitmap;
  m_pBitmap = nullptr;
  if (m_hBuffer) {
    GlobalUnlock(m_hBuffer);
    GlobalFree(m_hBuffer);
    m_hBuffer = nullptr;
  }
}

bool GResource::Load(int id, HMODULE module) {
  Release();
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(static_cast<unsigned>(id)), L"PNG_DATA");
  if (!resource) return false;
  const DWORD size = SizeofResource(module, resource);
  if (size == 0) return false;
  const void* bytes = LockResource(LoadResource(module, resource));
  if (!bytes) return false;

  m_hBuffer = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!m_hBuffer) return false;
  void* block = GlobalLock(m_hBuffer);
  if (!block) {
    GlobalFree(m_hBuffer);
    m_hBuffer = nullptr;
    return false;
  }
  std::memcpy(block, bytes, size);

  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(m_hBuffer, FALSE, &stream) == S_OK && stream) {
    m_pBitmap = Gdiplus::Bitmap::FromStream(stream);
    stream->Release();
  }
  if (m_pBitmap && m_pBitmap->GetLastStatus() == Gdiplus::Ok) return true;
  Release();
  return false;
}

HBITMAP MakeSkinBitmap(const CGdiPlusBitmap& image) {
  if (!image.m_pBitmap) return nullptr;
  HBITMAP bitmap = nullptr;
  if (image.m_pBitmap->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &bitmap) != Gdiplus::Ok) return nullptr;
  return bitmap;
}
