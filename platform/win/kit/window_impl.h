#pragma once
// Window classes written in C++: CWindowImpl<T> creates or subclasses a
// window and sends its messages to T's message map; CContainedWindowT sends a
// window's messages to an alternate map of the object that contains it.
// Default processing goes to the procedure the window had before (a
// subclassed control's own) or DefWindowProcW.
//
// A window destroyed inside one of its own handlers is let go (OnFinalMessage)
// only once the outermost of its messages has returned.

#include <cstdio>

#include "platform/win/kit/message_map.h"
#include "platform/win/kit/module.h"
#include "platform/win/kit/object_table.h"
#include "platform/win/kit/window.h"
#include "platform/win/window_class.h"

template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0>
class CWinTraits {
 public:
  static DWORD GetWndStyle(DWORD style) { return style == 0 ? t_dwStyle : style; }
  static DWORD GetWndExStyle(DWORD exStyle) { return exStyle == 0 ? t_dwExStyle : exStyle; }
};

using CControlWinTraits = CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0>;
using CFrameWinTraits =
    CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>;
using CNullTraits = CWinTraits<0, 0>;

// A window class a kit class registers the first time it creates a window.
// With an original class name it is a superclass: the original class's
// window with the kit's procedure in front (its own procedure in `m_pWndProc`).
struct CWndClassInfo {
  WNDCLASSEXW m_wc;
  const wchar_t* m_lpszCursorID = nullptr;
  const wchar_t* m_lpszOrigName = nullptr;
  WNDPROC m_pWndProc = nullptr;
  ATOM m_atom = 0;
  wchar_t m_szAutoName[40] = {};

  ATOM Register(WNDPROC startProc) {
    if (m_atom) return m_atom;
    WNDCLASSEXW wc = m_wc;
    if (m_lpszOrigName) {
      WNDCLASSEXW original;
      if (!::GetClassInfoExW(nullptr, m_lpszOrigName, &original)) return 0;
      m_pWndProc = original.lpfnWndProc;
      wc.style = original.style;
      wc.hCursor = original.hCursor;
      wc.hbrBackground = original.hbrBackground;
    }
    wc.lpfnWndProc = startProc;
    wc.hInstance = _Module.GetModuleInstance();
    if (!wc.hCursor && m_lpszCursorID) wc.hCursor = ::LoadCursorW(nullptr, m_lpszCursorID);
    if (!wc.lpszClassName) {
      std::swprintf(m_szAutoName, 40, L"Kit:%p", static_cast<void*>(this));
      wc.lpszClassName = m_szAutoName;
    }
    m_wc.lpszClassName = wc.lpszClassName;
    m_atom = ::RegisterClassExW(&wc);
    if (!m_atom) {
      WNDCLASSEXW existing;
      if (::GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing)) m_atom = 1;
    }
    return m_atom;
  }
};

#define DECLARE_WND_CLASS_EX(WndClassName, style, bkgnd)                                              \
  static CWndClassInfo& GetWndClassInfo() {                                                           \
    static CWndClassInfo wc{{sizeof(WNDCLASSEXW), (style), nullptr, 0, 0, nullptr, nullptr, nullptr, \
                             reinterpret_cast<HBRUSH>(static_cast<INT_PTR>((bkgnd) + 1)), nullptr,   \
                             (WndClassName), nullptr},                                               \
                            IDC_ARROW};                                                              \
    return wc;                                                                                        \
  }
#define DECLARE_WND_CLASS(WndClassName) DECLARE_WND_CLASS_EX(WndClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)
#define DECLARE_WND_SUPERCLASS(WndClassName, OrigWndClassName)                                            \
  static CWndClassInfo& GetWndClassInfo() {                                                                \
    static CWndClassInfo wc{{sizeof(WNDCLASSEXW), 0, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr,   \
                             nullptr, (WndClassName), nullptr},                                           \
                            nullptr,                                                                      \
                            (OrigWndClassName)};                                                          \
    return wc;                                                                                             \
  }

inline constexpr DWORD WINSTATE_DESTROYED = 0x00000001;

namespace win::kit {

// Puts `procedure` (of `object`) in front of the window's procedure; false
// when the window does not exist. `below` is the object of the same
// procedure that the window had before (subclassed twice by one kit class).
inline bool Subclass(HWND window, WNDPROC procedure, void* object, WNDPROC& super, void*& below) {
  if (!::IsWindow(window)) return false;
  void* previous = FindObject(window, procedure);
  AttachObject(window, procedure, object);
  const auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
  if (!old) {
    if (previous) AttachObject(window, procedure, previous);
    else DetachObject(window, procedure);
    return false;
  }
  super = old;
  below = old == procedure ? previous : nullptr;
  return true;
}

// Gives the window its earlier procedure back; with force even when another
// procedure has subclassed it since (the object is let go either way).
inline bool Unsubclass(HWND window, WNDPROC procedure, void* object, WNDPROC& super, void*& below, bool force) {
  const auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
  const bool onTop = current == procedure && FindObject(window, procedure) == object;
  if (!onTop && !force) return false;
  if (onTop) ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
  if (FindObject(window, procedure) == object) {
    if (below) AttachObject(window, procedure, below);
    else DetachObject(window, procedure);
  }
  super = ::DefWindowProcW;
  below = nullptr;
  return true;
}

// The object a kit procedure carries a message to.
inline void* ObjectFor(HWND window, WNDPROC procedure) {
  if (void* next = TakeNextObject()) return next;
  return FindObject(window, procedure);
}

}  // namespace win::kit

template <class TBase = CWindow>
class CWindowImplRoot : public TBase, public CMessageMap {
 public:
  const MSG* m_pCurrentMsg = nullptr;
  DWORD m_dwState = 0;

  const MSG* GetCurrentMessage() const { return m_pCurrentMsg; }

  // Sends a child's notification back to the child as its OCM_ form.
  LRESULT ReflectNotifications(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    HWND child = nullptr;
    switch (uMsg) {
      case WM_COMMAND:
        if (lParam) child = reinterpret_cast<HWND>(lParam);
        break;
      case WM_NOTIFY:
        child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
        break;
      case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY) child = reinterpret_cast<HWND>(lParam);
        else child = ::GetDlgItem(this->m_hWnd, HIWORD(wParam));
        break;
      case WM_DRAWITEM:
        if (wParam) child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
        break;
      case WM_VKEYTOITEM:
      case WM_CHARTOITEM:
      case WM_HSCROLL:
      case WM_VSCROLL:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORDLG:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORMSGBOX:
      case WM_CTLCOLORSCROLLBAR:
      case WM_CTLCOLORSTATIC:
        child = reinterpret_cast<HWND>(lParam);
        break;
      default:
        break;
    }
    if (!child) {
      bHandled = FALSE;
      return 1;
    }
    return ::SendMessageW(child, OCM__BASE + uMsg, wParam, lParam);
  }

  static BOOL DefaultReflectionHandler(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
    switch (uMsg) {
      case OCM_COMMAND:
      case OCM_NOTIFY:
      case OCM_PARENTNOTIFY:
      case OCM_DRAWITEM:
      case OCM_MEASUREITEM:
      case OCM_COMPAREITEM:
      case OCM_DELETEITEM:
      case OCM_VKEYTOITEM:
      case OCM_CHARTOITEM:
      case OCM_HSCROLL:
      case OCM_VSCROLL:
      case OCM_CTLCOLORBTN:
      case OCM_CTLCOLORDLG:
      case OCM_CTLCOLOREDIT:
      case OCM_CTLCOLORLISTBOX:
      case OCM_CTLCOLORMSGBOX:
      case OCM_CTLCOLORSCROLLBAR:
      case OCM_CTLCOLORSTATIC:
        lResult = ::DefWindowProcW(hWnd, uMsg - OCM__BASE, wParam, lParam);
        return TRUE;
      default:
        return FALSE;
    }
  }
};

// Subclassing and the procedure below for the kit's window objects: Derived
// has the window (m_hWnd), the message being handled (m_pCurrentMsg) and the
// static WindowProc its messages arrive through.
template <class Derived>
class CSubclassedWindowT {
 public:
  WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;
  void* m_pSuperObject = nullptr;  // the object below of the same procedure

  BOOL SubclassWindow(HWND window) {
    Derived& self = static_cast<Derived&>(*this);
    if (self.m_hWnd || !win::kit::Subclass(window, Derived::WindowProc, &self, m_pfnSuperWindowProc, m_pSuperObject))
      return FALSE;
    self.m_hWnd = window;
    return TRUE;
  }

  // Gives the window its procedure back; with force even when another
  // procedure has subclassed it since. Null when it cannot.
  HWND UnsubclassWindow(BOOL force = FALSE) {
    Derived& self = static_cast<Derived&>(*this);
    if (!self.m_hWnd ||
        !win::kit::Unsubclass(self.m_hWnd, Derived::WindowProc, &self, m_pfnSuperWindowProc, m_pSuperObject, force))
      return nullptr;
    HWND window = self.m_hWnd;
    self.m_hWnd = nullptr;
    return window;
  }

  LRESULT DefWindowProc() {
    const MSG* msg = static_cast<Derived&>(*this).m_pCurrentMsg;
    return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
  }
  LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (m_pSuperObject) win::kit::SetNextObject(m_pSuperObject);
    return ::CallWindowProcW(m_pfnSuperWindowProc, static_cast<Derived&>(*this).m_hWnd, uMsg, wParam, lParam);
  }
};

template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase>,
                         public CSubclassedWindowT<CWindowImplBaseT<TBase, TWinTraits>> {
 public:
  using CSubclassedWindowT<CWindowImplBaseT>::DefWindowProc;
  using CSubclassedWindowT<CWindowImplBaseT>::SubclassWindow;
  using CSubclassedWindowT<CWindowImplBaseT>::UnsubclassWindow;

  static DWORD GetWndStyle(DWORD style) { return TWinTraits::GetWndStyle(style); }
  static DWORD GetWndExStyle(DWORD exStyle) { return TWinTraits::GetWndExStyle(exStyle); }

  virtual ~CWindowImplBaseT() {
    // An object that goes while its window lives leaves the window to its own
    // procedure instead of to a dangling object.
    if (this->m_hWnd && ::IsWindow(this->m_hWnd)) UnsubclassWindow(TRUE);
  }

  virtual WNDPROC GetWindowProc() { return WindowProc; }
  virtual void OnFinalMessage(HWND) {}

  static LRESULT StartWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CWindowImplBaseT*>(win::kit::TakeCreatingObject());
    if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    self->m_hWnd = hWnd;
    win::kit::AttachObject(hWnd, WindowProc, self);
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->GetWindowProc()));
    return WindowProc(hWnd, uMsg, wParam, lParam);
  }

  static LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CWindowImplBaseT*>(win::kit::ObjectFor(hWnd, WindowProc));
    if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    MSG msg{hWnd, uMsg, wParam, lParam, 0, {}};
    const MSG* oldMsg = self->m_pCurrentMsg;
    self->m_pCurrentMsg = &msg;
    LRESULT result = 0;
    const BOOL handled = self->ProcessWindowMessage(self->m_hWnd, uMsg, wParam, lParam, result, 0);
    self->m_pCurrentMsg = oldMsg;
    if (!handled) {
      if (uMsg != WM_NCDESTROY) {
        result = self->DefWindowProc(uMsg, wParam, lParam);
      } else {
        const LONG_PTR proc = ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
        result = self->DefWindowProc(uMsg, wParam, lParam);
        if (self->m_pfnSuperWindowProc != ::DefWindowProcW && ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == proc)
          ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuperWindowProc));
        self->m_dwState |= WINSTATE_DESTROYED;
      }
    }
    if ((self->m_dwState & WINSTATE_DESTROYED) && !oldMsg) {
      HWND window = self->m_hWnd;
      win::kit::DetachObject(window, WindowProc);
      self->m_hWnd = nullptr;
      self->m_pfnSuperWindowProc = ::DefWindowProcW;
      self->m_dwState &= ~WINSTATE_DESTROYED;
      self->OnFinalMessage(window);
    }
    return result;
  }

  HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT id, ATOM atom,
              const wchar_t* className, void* param) {
    if (!atom || this->m_hWnd) return nullptr;
    win::kit::SetCreatingObject(this);
    HWND window = ::CreateWindowExW(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), _Module.GetModuleInstance(),
                                    param);
    if (win::kit::PeekCreatingObject() == this) win::kit::SetCreatingObject(nullptr);
    return window;
  }

  BOOL DestroyWindow() { return ::DestroyWindow(this->m_hWnd); }

};

template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
 public:
  DECLARE_WND_CLASS(nullptr)

  HWND Create(HWND parent, const RECT& rect = CWindow::rcDefault, const wchar_t* name = nullptr, DWORD style = 0,
              DWORD exStyle = 0, UINT id = 0, void* param = nullptr) {
    CWndClassInfo& info = T::GetWndClassInfo();
    const ATOM atom = info.Register(CWindowImplBaseT<TBase, TWinTraits>::StartWindowProc);
    if (info.m_pWndProc) this->m_pfnSuperWindowProc = info.m_pWndProc;
    style = T::GetWndStyle(style);
    exStyle = T::GetWndExStyle(exStyle);
    return CWindowImplBaseT<TBase, TWinTraits>::Create(parent, rect, name, style, exStyle, id, atom,
                                                       info.m_wc.lpszClassName, param);
  }
  HWND Create(HWND parent, const RECT* rect, const wchar_t* name = nullptr, DWORD style = 0, DWORD exStyle = 0,
              UINT id = 0, void* param = nullptr) {
    return Create(parent, rect ? *rect : CWindow::rcDefault, name, style, exStyle, id, param);
  }
};

// A window whose messages go to map `dwMsgMapID` of the object containing it.
// With a class name the window is of that class (one registered with
// StartWindowProc, or any other class, which is then subclassed).
template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CContainedWindowT : public TBase, public CSubclassedWindowT<CContainedWindowT<TBase, TWinTraits>> {
 public:
  using CSubclassedWindowT<CContainedWindowT>::DefWindowProc;
  using CSubclassedWindowT<CContainedWindowT>::SubclassWindow;
  using CSubclassedWindowT<CContainedWindowT>::UnsubclassWindow;
  CMessageMap* m_pObject = nullptr;
  DWORD m_dwMsgMapID = 0;
  const MSG* m_pCurrentMsg = nullptr;
  const wchar_t* m_lpszClassName = nullptr;

  explicit CContainedWindowT(const wchar_t* className = nullptr, CMessageMap* object = nullptr, DWORD msgMapID = 0)
      : m_pObject(object), m_dwMsgMapID(msgMapID), m_lpszClassName(className) {}
  CContainedWindowT(CMessageMap* object, DWORD msgMapID) : m_pObject(object), m_dwMsgMapID(msgMapID) {}
  ~CContainedWindowT() {
    if (this->m_hWnd && ::IsWindow(this->m_hWnd)) UnsubclassWindow(TRUE);
  }

  void SwitchMessageMap(DWORD msgMapID) { m_dwMsgMapID = msgMapID; }

  static LRESULT StartWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CContainedWindowT*>(win::kit::TakeCreatingObject());
    if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    self->m_hWnd = hWnd;
    win::kit::AttachObject(hWnd, WindowProc, self);
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    return WindowProc(hWnd, uMsg, wParam, lParam);
  }

  static LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CContainedWindowT*>(win::kit::ObjectFor(hWnd, WindowProc));
    if (!self) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    MSG msg{hWnd, uMsg, wParam, lParam, 0, {}};
    const MSG* oldMsg = self->m_pCurrentMsg;
    self->m_pCurrentMsg = &msg;
    LRESULT result = 0;
    const BOOL handled =
        self->m_pObject && self->m_pObject->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result, self->m_dwMsgMapID);
    self->m_pCurrentMsg = oldMsg;
    if (!handled) result = self->DefWindowProc(uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY) {
      win::kit::DetachObject(hWnd, WindowProc);
      if (::IsWindow(hWnd) &&
          reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == WindowProc)
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuperWindowProc));
      self->m_pfnSuperWindowProc = ::DefWindowProcW;
      self->m_hWnd = nullptr;
    }
    return result;
  }

  HWND Create(HWND parent, const RECT& rect, const wchar_t* name = nullptr, DWORD style = 0, DWORD exStyle = 0,
              UINT id = 0, void* param = nullptr) {
    if (this->m_hWnd) return nullptr;
    style = TWinTraits::GetWndStyle(style);
    exStyle = TWinTraits::GetWndExStyle(exStyle);
    const wchar_t* className = m_lpszClassName;
    if (!className) {
      static CWndClassInfo info{{sizeof(WNDCLASSEXW), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr, 0, 0, nullptr,
                                 nullptr, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)),
                                 nullptr, nullptr, nullptr},
                                IDC_ARROW};
      info.Register(StartWindowProc);
      className = info.m_wc.lpszClassName;
    }
    win::kit::SetCreatingObject(this);
    HWND window = ::CreateWindowExW(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), _Module.GetModuleInstance(),
                                    param);
    // A class of another procedure never took the object: subclass it now.
    if (win::kit::PeekCreatingObject() == this) {
      win::kit::SetCreatingObject(nullptr);
      if (window) SubclassWindow(window);
    }
    return window;
  }
  HWND Create(CMessageMap* object, DWORD msgMapID, HWND parent, const RECT& rect, const wchar_t* name = nullptr,
              DWORD style = 0, DWORD exStyle = 0, UINT id = 0, void* param = nullptr) {
    m_pObject = object;
    m_dwMsgMapID = msgMapID;
    return Create(parent, rect, name, style, exStyle, id, param);
  }

};

using CContainedWindow = CContainedWindowT<CWindow>;
