/*
 * Sets up what a command run shares and takes down the brushes and the context pointer at its end.
 * The constructor publishes the context, makes the brushes, fills the message table row by row
 * with its placeholders, and then loads the settings. GetMessageText reads the table through
 * CurrentAppContext.
 */
#include "host/app_context.h"

#include <cstdio>
#include <locale>

#include <boost/thread/thread.hpp>

#include "platform/db/host_services.h"
#include "host/message_texts.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "platform/win/debug_output.h"
#include "platform/win/gdi_brush.h"

CAppContext* CurrentAppContext = nullptr;
AcGeTol PlaneTolerance = AcGeContext::gTol;
HBRUSH LeftPaneBrush = nullptr;
HBRUSH RightPaneBrush = nullptr;

CAppContext::CAppContext() {
  char trace[64];
  std::snprintf(trace, sizeof trace, "\nNum Threads: %d", static_cast<int>(boost::thread::hardware_concurrency()));
  OutputDebugStringA(trace);

  // Published while the table is still empty: GetMessageText finds a text only once the loop below
  // has added it.
  CurrentAppContext = this;
  PlaneTolerance.setEqualPoint(0.001);
  PlaneTolerance.setEqualVector(0.001);

  m_leftBrush = LeftPaneBrush = CreateSolidBrush(LeftPaneColor);
  m_rightBrush = RightPaneBrush = CreateSolidBrush(RightPaneColor);

  m_LanguageId = static_cast<std::int32_t>(acdbHostApplicationServices()->productLanguage());
  const bool russian = m_LanguageId == RussianLanguageId;
  // Each text is bound right after it is added, while it is the one with the
  // highest id; the rows ascend, so that holds.
  for (const MessageTextRow& row : MessageTextRows()) {
    const wchar_t* text = russian ? row.russian : row.english;
    SetText(row.id, text ? std::wstring(text) : (row.constant ? *row.constant : std::wstring()));
    for (const MessageBinding& b : row.bindings) {
      if (b.constant)
        BindPlaceholder(b.placeholder, *b.constant);
      else
        BindPlaceholder(b.placeholder, b.text);
    }
    if (row.upperCase) {
      const std::locale locale;
      // Upper-casing has to follow the binding: it would turn "$d1" into "$D1", which the search
      // no longer matches.
      for (wchar_t& c : m_Messages[row.id]) c = std::toupper(c, locale);
    }
  }

  m_HelpFileName = GetText(500);

  GlobalSettings = std::make_unique<BoundarySettings>();
  LoadSettingsStore();
}

CAppContext::~CAppContext() {
  // Only the brushes this context made; a handle left naming a deleted brush
  // would be painted with later.
  if (LeftPaneBrush == m_leftBrush) LeftPaneBrush = nullptr;
  if (RightPaneBrush == m_rightBrush) RightPaneBrush = nullptr;
  DeleteObject(m_leftBrush);
  DeleteObject(m_rightBrush);
  if (CurrentAppContext == this) CurrentAppContext = nullptr;
}

void CAppContext::SetText(MessageId id, const std::wstring& text) { m_Messages.emplace(id, text); }

std::wstring CAppContext::GetText(MessageId id) const {
  auto it = m_Messages.find(id);
  return it == m_Messages.end() ? std::wstring() : it->second;
}

// The text of the id has to be in the table already; one added later reads as empty here and
// leaves the placeholder.
void CAppContext::BindPlaceholder(int n, MessageId id) { BindPlaceholder(n, GetText(id)); }

void CAppContext::BindPlaceholder(int n, const std::wstring& value) {
  if (value.empty() || m_Messages.empty()) return;
  const std::wstring key = L"$d" + std::to_wstring(n);
  std::wstring& text = m_Messages.rbegin()->second;
  // The search goes on behind the inserted value, so a value that itself contains the key cannot
  // make the loop endless.
  for (std::size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
}

std::wstring GetMessageText(MessageId id) {
  return CurrentAppContext ? CurrentAppContext->GetText(id) : std::wstring();
}
