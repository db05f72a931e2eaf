/*
 * Puts line numbers in front of messages; DxfError and DxfReport::note both go through
 * DxfLineMessage, so errors and notes read alike.
 */
#include "platform/dxf/report.h"

std::string DxfLineMessage(int line, const std::string& message) {
  return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

DxfError::DxfError(int line, const std::string& message)
    : std::runtime_error(DxfLineMessage(line, message)), m_line(line), m_detail(message) {}

void DxfReport::note(int line, const std::string& message) {
  // A badly broken file could otherwise fill memory with notes.
  constexpr std::size_t kMaxMessages = 1000;
  // The closing notice brings the size to 1001, so neither branch runs again.
  if (messages.size() < kMaxMessages) messages.push_back(DxfLineMessage(line, message));
  else if (messages.size() == kMaxMessages) messages.push_back("further messages left out");
}
