#pragma once
// Dialogs written in C++: CDialogImpl<T> makes the dialog of T::IDD from the
// module's resources and sends its messages to T's message map. A handled
// message's result goes to DWLP_MSGRESULT, except for the messages whose
// result the dialog procedure returns itself (WM_INITDIALOG, WM_CTLCOLOR...).

#include "platform/win/dialog.h"
#include "platform/win/kit/window_impl.h"
#include "platform/win/resources.h"

template <class TBase = CWindow>
class CDialogImplBaseT : public CWindowImplRoot<TBase> {
 public:
  virtual ~CDialogImplBaseT() = default;
  virtual DLGPROC GetDialogProc() { return DialogProc; }
  virtual void OnFinalMessage(HWND) {}

  static INT_PTR StartDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CDialogImplBaseT*>(win::kit::TakeCreatingObject());
    if (!self) return FALSE;
    self->m_hWnd = hWnd;
    win::kit::AttachObject(hWnd, reinterpret_cast<WNDPROC>(DialogProc), self);
    ::SetWindowLongPtrW(hWnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(self->GetDialogProc()));
    return DialogProc(hWnd, uMsg, wParam, lParam);
  }

  static INT_PTR DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CDialogImplBaseT*>(win::kit::FindObject(hWnd, reinterpret_cast<WNDPROC>(DialogProc)));
    if (!self) return FALSE;
    MSG msg{hWnd, uMsg, wParam, lParam, 0, {}};
    const MSG* oldMsg = self->m_pCurrentMsg;
    self->m_pCurrentMsg = &msg;
    LRESULT result = 0;
    INT_PTR answer = self->ProcessWindowMessage(self->m_hWnd, uMsg, wParam, lParam, result, 0);
    self->m_pCurrentMsg = oldMsg;
    if (answer) {
      if (win::IsDialogResultMessage(uMsg))
        answer = static_cast<INT_PTR>(result);
      else if (!(self->m_dwState & WINSTATE_DESTROYED) && ::IsWindow(hWnd))
        ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, result);
    } else if (uMsg == WM_NCDESTROY) {
      self->m_dwState |= WINSTATE_DESTROYED;
    }
    if ((self->m_dwState & WINSTATE_DESTROYED) && !oldMsg) {
      HWND window = self->m_hWnd;
      win::kit::DetachObject(window, reinterpret_cast<WNDPROC>(DialogProc));
      self->m_hWnd = nullptr;
      self->m_dwState &= ~WINSTATE_DESTROYED;
      self->OnFinalMessage(window);
    }
    return answer;
  }

  BOOL MapDialogRect(RECT* rect) { return ::MapDialogRect(this->m_hWnd, rect); }
};

template <class T, class TBase = CWindow>
class CDialogImpl : public CDialogImplBaseT<TBase> {
 public:
  // The modal loop; the result EndDialog gave, or -1 when the dialog cannot
  // be made (no such resource).
  INT_PTR DoModal(HWND owner = ::GetActiveWindow(), LPARAM initParam = 0) {
    if (this->m_hWnd) return -1;
    win::kit::SetCreatingObject(static_cast<CDialogImplBaseT<TBase>*>(this));
    const INT_PTR result =
        ::DialogBoxParamW(_Module.GetResourceInstance(), MAKEINTRESOURCEW(static_cast<T*>(this)->IDD), owner,
                          CDialogImplBaseT<TBase>::StartDialogProc, initParam);
    if (win::kit::PeekCreatingObject() == static_cast<CDialogImplBaseT<TBase>*>(this))
      win::kit::SetCreatingObject(nullptr);
    this->m_hWnd = nullptr;
    return result;
  }
  BOOL EndDialog(INT_PTR result) { return ::EndDialog(this->m_hWnd, result); }

  // A modeless dialog.
  HWND Create(HWND owner, LPARAM initParam = 0) {
    if (this->m_hWnd) return nullptr;
    win::kit::SetCreatingObject(static_cast<CDialogImplBaseT<TBase>*>(this));
    HWND dialog = ::CreateDialogParamW(_Module.GetResourceInstance(), MAKEINTRESOURCEW(static_cast<T*>(this)->IDD),
                                       owner, CDialogImplBaseT<TBase>::StartDialogProc, initParam);
    if (win::kit::PeekCreatingObject() == static_cast<CDialogImplBaseT<TBase>*>(this))
      win::kit::SetCreatingObject(nullptr);
    return dialog;
  }
  BOOL DestroyWindow() { return ::DestroyWindow(this->m_hWnd); }
};
