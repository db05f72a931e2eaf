#pragma once
// Task-dialog callbacks: a task dialog reports events, among them a click on a
// link of its texts, to the callback its configuration names. For a link click
// lParam points at the link's href text (a terminated wide string).

#include "platform/win/types.h"

inline constexpr UINT TDN_CREATED = 0;
inline constexpr UINT TDN_NAVIGATED = 1;
inline constexpr UINT TDN_BUTTON_CLICKED = 2;
inline constexpr UINT TDN_HYPERLINK_CLICKED = 3;
inline constexpr UINT TDN_DESTROYED = 5;

using PFTASKDIALOGCALLBACK = HRESULT (*)(HWND window, UINT notification, WPARAM wParam, LPARAM lParam,
                                         LONG_PTR referenceData);
