/*
 * Shows an error text in a box, or sends it to the debugger when the outermost scope's set,
 * reached through a thread-local pointer, already holds it.
 */
#include "engine/graph_report.h"

#include "host/messages.h"
#include "platform/win/debug_output.h"

namespace {
thread_local std::set<std::wstring>* ShownTexts = nullptr;
}

CGraphReportScope::CGraphReportScope() {
  if (!ShownTexts) {
    ShownTexts = &m_Shown;
    m_Owner = true;
  }
}

CGraphReportScope::~CGraphReportScope() {
  // An inner scope leaves the pointer alone, as the outermost set is still in use.
  if (m_Owner) ShownTexts = nullptr;
}

void ReportGraphError(const std::wstring& text) {
  if (ShownTexts && !ShownTexts->insert(text).second) {
    OutputDebugStringW((L"\n" + text).c_str());
    return;
  }
  ShowWarningBox(text);
}
