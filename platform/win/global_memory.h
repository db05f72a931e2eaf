#pragma once
// Global memory blocks and a stream over one. A fixed block's handle is its
// address; a movable block's handle is not, and GlobalLock gives the address
// (counting locks). Unknown or freed handles are refused, never followed.
// Streams are reference counted: Release deletes the stream at the last
// reference, and frees its block when it was made to.

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

using SIZE_T = std::size_t;
using ULONG = std::uint32_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);

// Null when the size cannot be had or the flags are unknown. A movable block of
// size 0 exists but has no memory (GlobalLock gives null).
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's address (null for a bad handle); counts a lock on movable blocks.
void* GlobalLock(HGLOBAL block);
// TRUE while the block stays locked, FALSE when this was the last lock or the
// block was not locked (or is no block).
BOOL GlobalUnlock(HGLOBAL block);
// Null on success, the handle itself when it is no block.
HGLOBAL GlobalFree(HGLOBAL block);
// 0 for a bad handle.
SIZE_T GlobalSize(HGLOBAL block);

struct LARGE_INTEGER {
  std::int64_t QuadPart = 0;
};
struct ULARGE_INTEGER {
  std::uint64_t QuadPart = 0;
};

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

// A byte stream with a read/write position.
struct IStream {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Reads up to `bytes`; S_FALSE when fewer were there.
  virtual HRESULT Read(void* buffer, ULONG bytes, ULONG* read) = 0;
  // Writes at the position, growing the stream as needed.
  virtual HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) = 0;
  // A position before the start fails (STG_E_INVALIDFUNCTION); past the end is allowed.
  virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
  virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;

 protected:
  virtual ~IStream() = default;
};

// A stream over a movable block (null: a new empty block); the stream is as
// long as the block. Growing it reallocates the block, which fails
// (STG_E_MEDIUMFULL) while the caller holds the block locked. With
// `deleteOnRelease` the block is freed with the stream.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);

namespace win {
// Global blocks allocated and not yet freed, for leak checks.
std::size_t LiveGlobalBlockCount();
}  // namespace win
