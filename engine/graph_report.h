#pragma once
// Coded error texts of the graph and loop stages. A graph that breaks its own
// invariants tends to report the same fault at every walk; while a
// CGraphReportScope is open on the thread, each text gets its box once and its
// repeats go to the debugger trace. Without a scope every report is a box.

#include <set>
#include <string>

class CGraphReportScope {
 public:
  // Scopes nest: an inner scope shares the outermost one's record.
  CGraphReportScope();
  ~CGraphReportScope();
  CGraphReportScope(const CGraphReportScope&) = delete;
  CGraphReportScope& operator=(const CGraphReportScope&) = delete;

 private:
  std::set<std::wstring> m_Shown;
  bool m_Owner = false;
};

void ReportGraphError(const std::wstring& text);
