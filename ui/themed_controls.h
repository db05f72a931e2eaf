#pragma once
// Skinned controls over the dialogs' own backgrounds: a label that paints its
// text transparently, a push button drawn from a five-frame skin strip, a check
// box or radio button whose text sits on the background, and an edit box with
// its own colours. The label, button and check box copy the dialog's rendered
// background under themselves once (a pattern brush) and keep it until they
// are moved or resized.

#include <atomic>
#include <string>

#include "platform/win/gdi.h"
#include "platform/win/kit/controls.h"
#include "platform/win/kit/custom_draw.h"
#include "platform/win/kit/window_impl.h"
#include "ui/background_painting.h"

// The "no colour" of an edit box that was never given one.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

// Skin frames, left to right in a strip; frame 2 is not used.
inline constexpr int SkinFrameNormal = 0;
inline constexpr int SkinFrameHot = 1;
inline constexpr int SkinFrameDisabled = 3;
inline constexpr int SkinFramePressed = 4;
inline constexpr int SkinFrameCount = 5;

// The frame a button in this custom-draw item state shows: disabled before
// pressed before hot, else its normal frame.
int SkinFrameIndex(UINT itemState, int normalFrame);

// What the label, button and check box share: the window whose background
// they copy, the cached copy, and the handlers that run Init on WM_CREATE and
// drop the copy when the control moves or is resized. T is the control.
template <class T>
class CBackgroundCopy {
 public:
  HWND m_hWndTop = nullptr;
  HBRUSH m_BackBrush = nullptr;  // owned

  void DropBackground() {
    if (m_BackBrush) DeleteObject(m_BackBrush);
    m_BackBrush = nullptr;
  }
  // The cached brush, made on first use.
  HBRUSH BackgroundBrush() {
    if (!m_BackBrush) m_BackBrush = CreateParentBackgroundBrush(static_cast<T*>(this)->m_hWnd, m_hWndTop);
    return m_BackBrush;
  }

 protected:
  ~CBackgroundCopy() { DropBackground(); }
  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
    static_cast<T*>(this)->Init();
    handled = FALSE;
    return 0;
  }
  LRESULT OnMoveOrSize(UINT, WPARAM, LPARAM, BOOL&) {
    DropBackground();
    return 1;
  }
};

class CThemedLabelCtrl : public CWindowImpl<CThemedLabelCtrl, CStatic>, public CBackgroundCopy<CThemedLabelCtrl> {
 public:
  CThemedLabelCtrl() = default;

  // Subclasses an existing static control and runs Init; false when
  // subclassing fails.
  BOOL SubclassWindow(HWND window);
  void Init();
  void SetTextColor(COLORREF color);
  // Sets the text only when it differs from the one shown (read back up to 260
  // characters), so a display thread does not repaint for nothing.
  void SetTextIfChanged(const std::wstring& text);

  BEGIN_MSG_MAP(CThemedLabelCtrl)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
    MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
  END_MSG_MAP()

  HFONT m_Font = nullptr;
  // Set by the elapsed-time threads while the dialog's thread paints.
  std::atomic<COLORREF> m_TextColor{0};
  UINT m_Format = DT_SINGLELINE | DT_NOPREFIX;

  // The longest text painted; longer texts are cut.
  static constexpr int MaxPaintedText = 599;

 private:
  LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnSetText(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& handled);
  void DoPaint(HDC dc);
};

class CThemedButtonCtrl : public CWindowImpl<CThemedButtonCtrl, CButton>,
                          public CCustomDraw<CThemedButtonCtrl>,
                          public CBackgroundCopy<CThemedButtonCtrl> {
 public:
  CThemedButtonCtrl() = default;

  void Init();
  // How the dialogs attach a button: subclass control `id` (Init when that
  // works), take the dialog as the background, margins 2, and the skin, font
  // and text given. A control that cannot be subclassed stays a plain button.
  void Attach(HWND dialog, int id, HBITMAP skin, HFONT font, const std::wstring& text);

  BEGIN_MSG_MAP(CThemedButtonCtrl)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
    MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
    MESSAGE_HANDLER(WM_SETFONT, OnSetFont)
    MESSAGE_HANDLER(OCM_NOTIFY, OnNotify)
  END_MSG_MAP()

  DWORD OnCustomDraw(NMCUSTOMDRAW& draw);
  DWORD DrawButton(NMCUSTOMDRAW& draw);

  HFONT m_Font = nullptr;
  HBITMAP m_Skin = nullptr;  // owned by the dialog
  RECT m_Margins{1, 1, 1, 1};
  int m_NormalFrame = SkinFrameNormal;
  COLORREF m_TextColorNormal = 0xFFFFFF;
  COLORREF m_TextColorPressed = 0xFFD794;
  COLORREF m_TextColorHot = 0xFFD794;

  static constexpr int MaxPaintedText = 199;

 private:
  LRESULT OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& handled);
  LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled);
};

class CThemedCheckboxCtrl : public CWindowImpl<CThemedCheckboxCtrl, CButton>,
                            public CCustomDraw<CThemedCheckboxCtrl>,
                            public CBackgroundCopy<CThemedCheckboxCtrl> {
 public:
  CThemedCheckboxCtrl() = default;

  void Init();
  // Subclasses control `id` (Init when that works) and takes the dialog as
  // the background.
  void Attach(HWND dialog, int id);

  BEGIN_MSG_MAP(CThemedCheckboxCtrl)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
    MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
    MESSAGE_HANDLER(OCM_CTLCOLORSTATIC, OnCtlColorStatic)
  END_MSG_MAP()

  static constexpr COLORREF DisabledTextColor = 0x282828;

 private:
  LRESULT OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL& handled);
};

class CEditEx : public CWindowImpl<CEditEx, CEdit> {
 public:
  CEditEx();
  ~CEditEx() override;

  // Background colour := RGB(250, 255, 255), with a solid brush of it.
  void SetBackgroundColor();

  BEGIN_MSG_MAP(CEditEx)
    MESSAGE_HANDLER(OCM_CTLCOLOREDIT, OnCtlColorEdit)
    DEFAULT_REFLECTION_HANDLER()
  END_MSG_MAP()

  COLORREF m_TextColor;
  COLORREF m_BackColor = CLR_NONE;

  static constexpr COLORREF SetBackground = 0xFFFFFA;

 private:
  LRESULT OnCtlColorEdit(UINT, WPARAM wParam, LPARAM, BOOL& handled);
  void ReplaceBrush(COLORREF color);

  HBRUSH m_BackBrush;
  bool m_OwnsBrush = false;
};
