#pragma once
// Wrappers of the built-in controls: a window handle with the control's
// messages as member functions. CStatic, CButton and CEdit are the forms
// over CWindow; CWindowImpl<T, CButton> subclasses a button with them.

#include "platform/win/controls.h"
#include "platform/win/kit/window.h"

template <class TBase = CWindow>
class CStaticT : public TBase {
 public:
  CStaticT(HWND window = nullptr) : TBase(window) {}
  CStaticT& operator=(HWND window) {
    this->m_hWnd = window;
    return *this;
  }
  static const wchar_t* GetWndClassName() { return WC_STATICW; }
  HWND Create(HWND parent, const RECT& rect, const wchar_t* text = nullptr, DWORD style = 0, DWORD exStyle = 0,
              UINT id = 0) {
    return TBase::Create(GetWndClassName(), parent, rect, text, style, exStyle, id);
  }
};

template <class TBase = CWindow>
class CButtonT : public TBase {
 public:
  CButtonT(HWND window = nullptr) : TBase(window) {}
  CButtonT& operator=(HWND window) {
    this->m_hWnd = window;
    return *this;
  }
  static const wchar_t* GetWndClassName() { return WC_BUTTONW; }
  HWND Create(HWND parent, const RECT& rect, const wchar_t* text = nullptr, DWORD style = 0, DWORD exStyle = 0,
              UINT id = 0) {
    return TBase::Create(GetWndClassName(), parent, rect, text, style, exStyle, id);
  }
  UINT GetState() const { return static_cast<UINT>(this->SendMessage(BM_GETSTATE)); }
  void SetState(BOOL pushed) { this->SendMessage(BM_SETSTATE, pushed); }
  int GetCheck() const { return static_cast<int>(this->SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { this->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetButtonStyle() const { return static_cast<UINT>(this->GetStyle() & 0xFFFF); }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { this->SendMessage(BM_SETSTYLE, style, redraw); }
  void Click() { this->SendMessage(BM_CLICK); }
};

template <class TBase = CWindow>
class CEditT : public TBase {
 public:
  CEditT(HWND window = nullptr) : TBase(window) {}
  CEditT& operator=(HWND window) {
    this->m_hWnd = window;
    return *this;
  }
  static const wchar_t* GetWndClassName() { return WC_EDITW; }
  HWND Create(HWND parent, const RECT& rect, const wchar_t* text = nullptr, DWORD style = 0, DWORD exStyle = 0,
              UINT id = 0) {
    return TBase::Create(GetWndClassName(), parent, rect, text, style, exStyle, id);
  }
  // Selects characters start to end (-1 as start: none); scrolls the caret
  // into view unless told not to.
  void SetSel(int start, int end, BOOL noScroll = FALSE) {
    this->SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    if (!noScroll) this->SendMessage(EM_SCROLLCARET);
  }
  void GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    this->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
  }
  void ScrollCaret() { this->SendMessage(EM_SCROLLCARET); }
  void LimitText(int limit = 0) { this->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(this->SendMessage(EM_SETREADONLY, readOnly)); }
};

using CStatic = CStaticT<CWindow>;
using CButton = CButtonT<CWindow>;
using CEdit = CEditT<CWindow>;
