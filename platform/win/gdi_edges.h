#pragma once
// The three-dimensional edges and frame controls of the classic look, in the
// system colours.

#include "platform/win/types.h"

inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_MIDDLE = 0x0800;
inline constexpr UINT BF_ADJUST = 0x2000;

inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_ADJUSTRECT = 0x2000;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
inline constexpr UINT DFCS_FLAT = 0x4000;

// Draws the edge's sides named by `flags`; with BF_ADJUST `rect` shrinks by
// what was drawn, with BF_MIDDLE the inside is filled with COLOR_BTNFACE.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
// Push buttons (raised, or sunken with DFCS_PUSHED; DFCS_ADJUSTRECT shrinks
// `rect` to the face), check boxes and radio buttons (DFCS_CHECKED,
// DFCS_INACTIVE greys them). FALSE for other types.
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);
// A dotted frame that a second call with the same rectangle removes.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
