#pragma once
// CFileDialog: the open or save file dialog (common_dialogs.h) with its
// OPENFILENAMEW and buffers held by the object.

#include <cwchar>

#include "platform/win/common_dialogs.h"
#include "platform/win/input.h"
#include "platform/win/message_box.h"

class CFileDialog {
 public:
  OPENFILENAMEW m_ofn;
  BOOL m_bOpenFileDialog;
  wchar_t m_szFileTitle[MAX_PATH] = {};
  wchar_t m_szFileName[MAX_PATH] = {};

  // The filter is pairs of a description and a pattern, each terminated, the
  // list ending with an empty string.
  explicit CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                       const wchar_t* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       const wchar_t* filter = nullptr, HWND parent = nullptr)
      : m_bOpenFileDialog(openFileDialog) {
    m_ofn.hwndOwner = parent;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.lpstrDefExt = defaultExtension;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.lpstrFilter = filter;
    if (fileName) std::wcsncpy(m_szFileName, fileName, MAX_PATH - 1);
  }

  // IDOK with the path in m_szFileName, or IDCANCEL.
  INT_PTR DoModal(HWND parent = ::GetActiveWindow()) {
    if (!m_ofn.hwndOwner) m_ofn.hwndOwner = parent;
    const BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
  }
};
