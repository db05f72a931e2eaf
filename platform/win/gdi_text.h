#pragma once
// Text output in the context's font, text colour and, in OPAQUE background
// mode, on the background colour.

#include "platform/win/types.h"

// DrawTextW formats.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;  // single lines only
inline constexpr UINT DT_BOTTOM = 0x00000008;   // single lines only
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;

// ExtTextOutW options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// Draws `count` characters (-1: up to the terminator) into `rect`: lines break
// at line feeds (not with DT_SINGLELINE) and, with DT_WORDBREAK, between words
// that would pass the right edge; without DT_NOPREFIX "&x" draws x underlined
// and "&&" one "&"; the text is clipped to the rectangle unless DT_NOCLIP. With
// DT_CALCRECT nothing is drawn and `rect` gets the text's extent. Returns the
// text's height (with DT_VCENTER or DT_BOTTOM the offset from rect.top to the
// bottom of the text); 0 on failure.
int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format);
// Draws `count` characters with the top-left of the first at (x, y); with
// ETO_OPAQUE `rect` is first filled with the background colour, with
// ETO_CLIPPED the text is clipped to it. `dx` (may be null) gives each
// character's advance.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                 const int* dx);
BOOL TextOutW(HDC dc, int x, int y, const wchar_t* text, int count);
