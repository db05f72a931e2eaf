// The settings dialog on screen, driven by script lines as a user would.
#include "ui/settings_dialog.h"

#include <string>
#include <vector>

#include "platform/ed/input_source.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_driver.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "dialog_fixture.h"

namespace {

using namespace settings_ids;

struct SettingsDialogTest : DialogUiTest {
  void SetUp() override {
    DialogUiTest::SetUp();
    win::InstallDialogScriptActions();
    // Answers message boxes automatically; otherwise the custom tolerance warning would wait for a
    // user in the middle of a script.
    win::SetMessageBoxAutoAnswer(IDOK);
    StartCommand();
  }

  // Runs the dialog modally on these script lines; its result.
  INT_PTR Run(CSettingsDlg& dialog, std::vector<std::wstring> lines) {
    // The script must be in place before DoModal, which returns only when the dialog has ended.
    ed::SetInputSource(ed::ScriptFromLines(std::move(lines)));
    const INT_PTR result = dialog.DoModal(adsw_acadMainWnd());
    EXPECT_EQ(ed::ScriptFailure(), L"");
    // Cleared after the check, so a failed line is reported by the run it belongs to and not again
    // by the next one.
    ed::ClearScriptFailure();
    return result;
  }

  static std::wstring Text(HWND dialog, int id) { return win::WindowText(GetDlgItem(dialog, id)); }
  static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  // Sends the timer message straight to the dialog, so a tick has finished when this returns and
  // the test need not wait for the real timer.
  static void Tick(HWND dialog) { SendMessageW(dialog, WM_TIMER, SettingsPollTimer, 0); }
  static void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
};

TEST_F(SettingsDialogTest, OpensWithTheSettingsAndItsTexts) {
  GlobalSettings->m_polyline_width = 2.5;
  GlobalSettings->m_custom_tol_value = 0.00001;  // below the smallest one shown
  GlobalSettings->m_output_kind = OutputKindSolidHatch;
  // The copy is compared at the end: opening, ticking and destroying the dialog must leave the
  // stored record alone, although the tolerance box shows 0.0001 for a stored 0.00001.
  const BoundarySettings before = *GlobalSettings;
  CSettingsDlg dialog;
  HWND d = dialog.Create(adsw_acadMainWnd());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(win::WindowText(d), L"Program Settings");
  EXPECT_EQ(Text(d, Apply), L"APPLY");
  EXPECT_EQ(Text(d, Close), L"CLOSE");
  EXPECT_EQ(Text(d, Defaults), L"DEFAULTS");
  EXPECT_EQ(Text(d, 1029), L"Tolerance Settings");
  EXPECT_EQ(Text(d, 1030), L"Polyline width");
  EXPECT_EQ(Text(d, SolidFill), L"Generate solid filled shape");
  EXPECT_EQ(Text(d, ToleranceEdit), L"0.0001");
  EXPECT_EQ(Text(d, WidthEdit), L"2.5");
  EXPECT_EQ(Text(d, LayerEdit), L"Orvelle");
  EXPECT_TRUE(Checked(d, AutomaticTolerance));
  EXPECT_TRUE(Checked(d, SolidFill));
  EXPECT_FALSE(Checked(d, Polyline));
  EXPECT_TRUE(Checked(d, FavoriteColor));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, Help)));
  EXPECT_EQ(dialog.m_working, BoundarySettings()) << "the defaults until the first tick";

  // The tick reads the controls into m_working and then sets which controls are enabled. Automatic
  // tolerance turns the tolerance box off, and solid fill turns off the width box and the polyline
  // grouping.
  Tick(d);
  EXPECT_FALSE(Enabled(d, ToleranceEdit));
  EXPECT_FALSE(Enabled(d, WidthEdit));
  EXPECT_FALSE(Enabled(d, CombinePolylines));
  EXPECT_TRUE(Enabled(d, ColorButton));
  EXPECT_TRUE(Enabled(d, LayerEdit));
  // The shown tolerance is not the stored one, so the records differ.
  EXPECT_TRUE(Enabled(d, Apply));
  EXPECT_TRUE(Enabled(d, Defaults));
  EXPECT_EQ(dialog.m_working.m_polyline_width, 2.5);
  DestroyWindow(d);
  EXPECT_EQ(*GlobalSettings, before);
}

TEST_F(SettingsDialogTest, DefaultsRestoreTheControlsTheRecordAndTheFile) {
  GlobalSettings->SetAll(5, 3, ColorModeRandom, LayerModeCurrent, 0x123456, L"Mine", ToleranceModeCustom, false,
                         false, false, OutputKindSolidHatch, SplineModeAccelerated);
  CSettingsDlg dialog;
  HWND d = dialog.Create(adsw_acadMainWnd());
  ASSERT_NE(d, nullptr);
  Tick(d);
  // The two buttons compare different records: the controls read back equal to the stored
  // settings, so APPLY is off, while the stored settings differ from the defaults, so DEFAULTS is
  // on.
  EXPECT_FALSE(Enabled(d, Apply));
  EXPECT_TRUE(Enabled(d, Defaults));
  Click(d, Defaults);
  // This tick reads the restored controls back into m_working and compares the records again,
  // after which both buttons are off.
  Tick(d);
  EXPECT_EQ(*GlobalSettings, BoundarySettings());
  EXPECT_EQ(dialog.m_working, BoundarySettings());
  EXPECT_FALSE(Enabled(d, Apply));
  EXPECT_FALSE(Enabled(d, Defaults));
  EXPECT_EQ(Text(d, ToleranceEdit), L"0.001");
  EXPECT_EQ(Text(d, LayerEdit), L"Orvelle");
  EXPECT_TRUE(Enabled(d, LayerEdit));
  EXPECT_TRUE(Checked(d, StandardSplines));
  EXPECT_FALSE(Checked(d, AcceleratedSplines));
  DestroyWindow(d);
  BoundarySettings saved;
  // A width that is not the default makes the comparison fail if the read leaves the record
  // untouched.
  saved.m_polyline_width = 9;
  ReadSettingsFile(saved, SettingsFilePath());
  EXPECT_EQ(saved, BoundarySettings());
}

TEST_F(SettingsDialogTest, ApplySavesTheTypedValuesAndEscapeLeavesTheRest) {
  CSettingsDlg dialog;
  // The tick after the custom choice enables the tolerance box before text is typed into it. At
  // APPLY the typed 200000 has become 100000 and "New<Layer>" has become "NewLayer". The width 7
  // is typed after APPLY, so it reaches m_working at the next tick but not the stored settings.
  EXPECT_EQ(Run(dialog, {L"!tick 1", L"!click Use custom value of tolerance", L"!tick 1", L"!type 1015 200000", L"!type 1046 New<Layer>",
                         L"!tick 1", L"!click APPLY", L"!tick 1", L"!type 1028 7", L"!tick 1", L"!key ESCAPE"}),
            IDCANCEL);
  EXPECT_EQ(GlobalSettings->m_tolerance_mode, ToleranceModeCustom);
  EXPECT_EQ(GlobalSettings->m_custom_tol_value, 100000);
  EXPECT_EQ(GlobalSettings->m_favorite_layer_name, L"NewLayer");
  EXPECT_EQ(GlobalSettings->m_polyline_width, 0.1) << "typed, never applied";
  EXPECT_EQ(dialog.m_working.m_polyline_width, 7);
  BoundarySettings saved;
  ReadSettingsFile(saved, SettingsFilePath());
  // The whole record is compared, so the file must hold the width 0.1 that was in force at APPLY
  // and not the later 7.
  EXPECT_EQ(saved, *GlobalSettings);

  // The custom tolerance was chosen while APPLY was disabled: one warning.
  int warnings = 0;
  // Counts just the information boxes with an OK button, the type the tolerance warning uses.
  for (const auto& box : win::TakeMessageBoxes())
    if (box.type == (MB_OK | MB_ICONINFORMATION)) ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(SettingsDialogTest, TheColourPopupChoosesByKeyboardAndTheColourDialog) {
  struct Case {
    std::vector<std::wstring> popup;  // lines while the popup is open
    COLORREF chosen;
  };
  // In the second case the two RIGHT keys and DOWN end on palette entry 8, which SPACE accepts.
  // The cases expecting 0x5BADFF cancel in different ways and must keep the colour the dialog
  // opened with.
  const Case cases[] = {
      {{L"!key RIGHT", L"!key ENTER"}, CLR_DEFAULT},  // none -> "Automatic"
      {{L"!key RIGHT", L"!key RIGHT", L"!key DOWN", L"!key SPACE"}, ColorPalette[8].color},
      {{L"!key LEFT", L"!key ENTER", L"10,20,30"}, RGB(10, 20, 30)},  // "More Colors..." and the colour dialog
      {{L"!key LEFT", L"!key ENTER", L""}, 0x5BADFF},                 // the colour dialog cancelled
      {{L"!key ENTER"}, 0x5BADFF},                                    // nothing hovered: cancelled
      {{L"!key DOWN", L"!key UP", L"!key ESCAPE"}, 0x5BADFF},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> lines = {L"!click " + std::to_wstring(ColorButton)};
    lines.insert(lines.end(), c.popup.begin(), c.popup.end());
    // The tick copies the chosen colour into m_working. It has to come before CLOSE, since the
    // dialog gets no further tick after that.
    lines.push_back(L"!tick 1");
    lines.push_back(L"!click CLOSE");
    // A new dialog for each case starts again from the stored colour, which stays the same because
    // no script presses APPLY.
    CSettingsDlg dialog;
    Run(dialog, lines);
    EXPECT_EQ(static_cast<COLORREF>(dialog.m_working.m_favorite_color_value), c.chosen)
        << Utf8FromWide(c.popup[0]) << " " << c.popup.size();
  }
  EXPECT_EQ(static_cast<COLORREF>(GlobalSettings->m_favorite_color_value), 0x5BADFFu) << "nothing applied";
  EXPECT_EQ(win::LiveWindowCount(), 0u) << "popup, tooltips and dialog are gone";
}

}  // namespace
