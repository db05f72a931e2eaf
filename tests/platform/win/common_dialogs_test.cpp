// The save-file and colour dialogs answered from the next script line, and
// the dialog on the terminal.

#include "platform/win/common_dialogs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ed/command_line.h"
#include "platform/ed/input_source.h"
#include "platform/rx/utf8.h"
#include "platform/win/dialog_driver.h"
#include "platform/win/kit/file_dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/terminal.h"

namespace {

// Runs the save-file and colour dialogs with script lines standing in for the user's answers. The
// fixture provides a scratch folder, collects terminal output in a string and resets the script
// state, which outlives a single test. A test installs its lines with Script before it opens a
// dialog, then checks the return value, the caller's structure and, for some refusals, whether the
// script was marked as failed.
const wchar_t kFilter[] = L"Config INI Files (*.ini)\0*.ini\0All files (*.*)\0*.*\0";

class CommonDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ed::ClearScriptFailure();
    dir = std::filesystem::temp_directory_path() / ("kit-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    previous = win::SetTerminalSink([this](std::string_view text) { shown += text; });
    // The result is dropped on purpose: boxes left by earlier tests must not count where exactly
    // one is expected.
    win::TakeMessageBoxes();
  }
  void TearDown() override {
    // The sink set in SetUp captures this fixture, so it has to be replaced before the fixture is
    // destroyed.
    win::SetTerminalSink(previous);
    ed::SetInputSource(nullptr);
    ed::ClearScriptFailure();
    std::filesystem::remove_all(dir);
  }
  void Script(std::vector<std::wstring> lines) { ed::SetInputSource(ed::ScriptFromLines(std::move(lines), L"files")); }
  std::wstring Path(const char* name) const { return WideFromUtf8((dir / name).string()); }

  std::filesystem::path dir;
  std::string shown;
  win::TerminalSink previous;
};

TEST_F(CommonDialogs, SaveFileTakesThePathAndAddsTheDefaultExtension) {
  CFileDialog dialog(FALSE, L"ini", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, adsw_acadMainWnd());
  dialog.m_ofn.lpstrTitle = L"Exporting a config file";
  Script({Path("settings")});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::wstring(dialog.m_szFileName), Path("settings.ini"));
  EXPECT_EQ(std::wstring(dialog.m_szFileName + dialog.m_ofn.nFileOffset), L"settings.ini");
  // Both offsets index into the full path. The extension offset points past the dot, 9 characters
  // after the start of "settings.ini".
  EXPECT_EQ(std::wstring(dialog.m_szFileName + dialog.m_ofn.nFileExtension), L"ini");
  // The title and the kinds of file are on the command line.
  EXPECT_NE(shown.find("Exporting a config file [Config INI Files (*.ini), All files (*.*)]"), std::string::npos)
      << shown;
}

TEST_F(CommonDialogs, SaveFileCancelsAndRefuses) {
  struct Case {
    std::vector<std::wstring> lines;
    bool failsScript;
  };
  // The unnamed stream closes at the end of the statement, so the "x" is on disk before a dialog
  // looks at the file.
  std::ofstream(dir / "exists.ini") << "x";
  std::filesystem::create_directory(dir / "folder.ini");
  const Case cases[] = {
      {{L""}, false},                                   // Enter cancels
      {{L"^C"}, false},                                 // so does ^C
      {{}, true},                                       // the script ends while the dialog waits
      {{Path("no-such-folder/a.ini")}, true},           // a folder that is not there
      {{Path("folder.ini")}, true},                     // a folder is no file
      {{Path("exists.ini")}, false},                    // the replace question is answered No
  };
  for (const Case& c : cases) {
    // A failure left by the previous case would otherwise be read as this one's.
    ed::ClearScriptFailure();
    CFileDialog dialog(FALSE, L"ini", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
    Script(c.lines);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << (c.lines.empty() ? L"(end)" : c.lines[0]);
    EXPECT_EQ(!ed::ScriptFailure().empty(), c.failsScript) << ed::ScriptFailure();
  }
  // Over all six cases only exists.ini raises a question. Its single script line is spent on the
  // path, yet the answer is IDNO and the script does not count as failed.
  const auto boxes = win::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].answer, IDNO);
  std::ifstream kept(dir / "exists.ini");
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "x");
}

TEST_F(CommonDialogs, ColourDialogReadsRgb) {
  COLORREF custom[16] = {};
  struct Case {
    const wchar_t* line;
    BOOL ok;
    COLORREF result;
  };
  const Case cases[] = {
      {L"255,128,0", TRUE, RGB(255, 128, 0)},
      {L" 1 , 2 , 3 ", TRUE, RGB(1, 2, 3)},
      {L"", FALSE, 0x123456},
      {L"256,0,0", FALSE, 0x123456},  // refused: the script fails
      {L"1,2", FALSE, 0x123456},
  };
  for (const Case& c : cases) {
    ed::ClearScriptFailure();
    CHOOSECOLORW choice;
    choice.hwndOwner = adsw_acadMainWnd();
    // A recognisable starting colour: the refused and cancelled cases must leave it as it was.
    choice.rgbResult = 0x123456;
    choice.lpCustColors = custom;
    choice.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
    Script({c.line});
    EXPECT_EQ(ChooseColorW(&choice), c.ok) << c.line;
    EXPECT_EQ(choice.rgbResult, c.result) << c.line;
  }
  CHOOSECOLORW wrongSize;
  wrongSize.lStructSize = 12;
  EXPECT_FALSE(ChooseColorW(&wrongSize));
  // Cancel and error both return FALSE; the extended error is what tells them apart.
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(CommonDialogs, PathThatDoesNotFitIsRefused) {
  // The size counts characters, not bytes, and includes the ending null, so at most 7 characters
  // of path fit.
  wchar_t small[8] = {};
  OPENFILENAMEW file;
  file.lpstrFile = small;
  file.nMaxFile = 8;
  Script({Path("a-rather-long-name.ini")});
  EXPECT_FALSE(GetSaveFileNameW(&file));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // The buffer stays empty, so a caller cannot mistake a cut-off path for a real one.
  EXPECT_EQ(small[0], 0);
}

}  // namespace
