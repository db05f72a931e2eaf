#pragma once
// The application context of one command run: the message table in the host's
// language, the help-file name, the host's language id and the window
// rectangle the main and progress dialogs share. The command body makes one
// first thing in every command and destroys it last; while it lives
// CurrentAppContext names it. Building it also makes the two pane brushes,
// sets PlaneTolerance and makes and loads GlobalSettings.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/ge/tol.h"
#include "platform/win/types.h"

using MessageId = std::int32_t;

class CAppContext {
 public:
  CAppContext();
  ~CAppContext();
  CAppContext(const CAppContext&) = delete;
  CAppContext& operator=(const CAppContext&) = delete;

  // Adds a text; an id already present keeps its first text.
  void SetText(MessageId id, const std::wstring& text);
  // The text of exactly this id, empty when there is none.
  std::wstring GetText(MessageId id) const;
  // Fills placeholder "$d<n>" of the text added last with the text of `id`,
  // or with `value`; an empty replacement leaves the placeholder.
  void BindPlaceholder(int n, MessageId id);
  void BindPlaceholder(int n, const std::wstring& value);

  // The configuration command (host/ini_exchange.cpp).
  void RunConfigCommand();
  void PromptImportSettingsIni();
  void ImportSettingsIni(const std::wstring& path);
  void ExportSettingsIni();

  std::map<MessageId, std::wstring> m_Messages;
  std::wstring m_HelpFileName;
  // The rectangle of the main or progress dialog destroyed last in this run.
  std::optional<RECT> m_DialogRect;
  std::int32_t m_LanguageId = 0;

 private:
  HBRUSH m_leftBrush = nullptr;
  HBRUSH m_rightBrush = nullptr;
};

// The context of the running command; null outside a command.
extern CAppContext* CurrentAppContext;
// Point and vector equality of the engine's plane and direction tests: the
// host's default at load, 0.001 from the first command on.
extern AcGeTol PlaneTolerance;
// Pane brushes of the dialogs, alive while a context is.
extern HBRUSH LeftPaneBrush;
extern HBRUSH RightPaneBrush;

inline constexpr COLORREF LeftPaneColor = 0xE7E7DC;
inline constexpr COLORREF RightPaneColor = 0xDDDDD2;
inline constexpr std::int32_t RussianLanguageId = 1049;

// The text of `id` in the current context's table; empty outside a command.
std::wstring GetMessageText(MessageId id);
