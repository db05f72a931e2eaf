// The settings dialog's tick, APPLY and DEFAULTS over a stand-in for its controls.
#include "ui/settings_form.h"

#include <map>
#include <random>
#include <set>

#include "dialog_fixture.h"

namespace {

using namespace settings_ids;

// Controls as plain state, with the writes counted.
struct FakeControls : SettingsControls {
  // The state of one control. The map below creates it on first access, so an id no test has
  // touched reads as enabled, unchecked and empty.
  struct Control {
    bool checked = false;
    bool enabled = true;
    std::wstring text;
  };
  std::map<int, Control> controls;
  COLORREF color = CLR_DEFAULT;
  std::set<int> focused;  // boxes given the focus since the last clear
  std::map<int, int> textWrites;
  int writes = 0;  // every change asked of a control

  bool IsChecked(int id) override { return controls[id].checked; }
  // Counts the call even when the value stays the same. A count of zero therefore shows that the
  // code under test looked at the state first and made no redundant call.
  void SetChecked(int id, bool checked) override {
    controls[id].checked = checked;
    ++writes;
  }
  bool IsEnabled(int id) override { return controls[id].enabled; }
  void SetEnabled(int id, bool enabled) override {
    controls[id].enabled = enabled;
    ++writes;
  }
  // Hands out at most 259 characters; the stored text stays whole, so a longer text differs
  // between what is read and what the box holds.
  std::wstring GetText(int id) override { return controls[id].text.substr(0, 259); }
  void SetText(int id, const std::wstring& text) override {
    controls[id].text = text;
    ++textWrites[id];
    ++writes;
  }
  // Focus requests are kept apart from the write count, so a test that expects a quiet tick has to
  // check both.
  void FocusAtEnd(int id) override { focused.insert(id); }
  COLORREF GetColor() override { return color; }
  void SetColor(COLORREF c) override { color = c; }

  // Checks exactly these of the ids given, as clicks leave them.
  void Check(std::initializer_list<int> ids, std::initializer_list<int> checked) {
    // Changes the state directly, so these simulated clicks do not raise the write count. Clearing
    // comes first, so an id in both lists ends up checked.
    for (int id : ids) controls[id].checked = false;
    for (int id : checked) controls[id].checked = true;
  }
};

struct SettingsFormTest : DialogUiTest {
  void SetUp() override {
    DialogUiTest::SetUp();
    StartCommand();
    // The controls are filled before the first tick, because the tick builds the working record
    // from what they show.
    ShowSettingsInControls(form, *GlobalSettings);
    working = Tick();
    // Drops boxes raised during the setup, so a test counts just its own.
    win::TakeMessageBoxes();
  }
  BoundarySettings Tick() {
    // The previous record goes in because a box with an unreadable number keeps its last value.
    // Reading must come before the button update, which compares the freshly read record with the
    // stored one.
    working = ReadSettingsControls(form, working);
    UpdateSettingsCommands(form, working, *GlobalSettings);
    return working;
  }
  FakeControls form;
  BoundarySettings working;
};

TEST_F(SettingsFormTest, TypedNumbersBecomeValuesAndTheirBoxesTexts) {
  struct Case {
    int box;
    const wchar_t* typed;
    double value;
    const wchar_t* shown;
    bool keepsFocus;
  };
  // Three outcomes are mixed here. A number out of range is corrected and its box rewritten:
  // 200000 becomes 100000 and -5 becomes 0. Unreadable text such as "abc" falls back to the
  // previous 0.25 and the box gets the focus again. Empty text and "." count as 0 while the user
  // is still typing, so the box stays empty or becomes "0.". The width has no upper limit at
  // 100000: 1e9 stands.
  const Case cases[] = {
      {ToleranceEdit, L"1e3", 1000, L"1e3", false},
      {ToleranceEdit, L"0.0005", 0.0005, L"0.0005", false},
      {ToleranceEdit, L"200000", 100000, L"100000", false},
      {ToleranceEdit, L"100000", 100000, L"100000", false},
      {ToleranceEdit, L"-5", 0, L"0", false},
      {ToleranceEdit, L"abc", 0.25, L"0.25", true},
      {ToleranceEdit, L"1,5", 0.25, L"0.25", true},
      {ToleranceEdit, L" 2", 0.25, L"0.25", true},
      {ToleranceEdit, L"", 0, L"", true},
      {ToleranceEdit, L".", 0, L"0.", true},
      // Not-a-number and infinities are not numbers a setting can hold.
      {ToleranceEdit, L"nan", 0.25, L"0.25", true},
      {ToleranceEdit, L"inf", 0.25, L"0.25", true},
      {WidthEdit, L"-1", 0, L"0", false},
      {WidthEdit, L"1e9", 1e9, L"1e9", false},
      {WidthEdit, L"", 0, L"", true},
      {WidthEdit, L".", 0, L"0.", true},
      {WidthEdit, L"x", 0.5, L"0.5", true},
      {WidthEdit, L"-inf", 0.5, L"0.5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromWide(c.typed));
    // Set again for each case as the values to fall back on. They differ from each other, so a
    // mix-up between the two boxes would show.
    working.m_custom_tol_value = 0.25;
    working.m_polyline_width = 0.5;
    form.controls[c.box].text = c.typed;
    // Focus requests add up in the set, so it is emptied to see just those of this read.
    form.focused.clear();
    const BoundarySettings read = ReadSettingsControls(form, working);
    EXPECT_EQ(c.box == ToleranceEdit ? read.m_custom_tol_value : read.m_polyline_width, c.value);
    EXPECT_EQ(form.controls[c.box].text, c.shown);
    EXPECT_EQ(form.focused.count(c.box), c.keepsFocus ? 1u : 0u);
    // Leaves a readable number behind; the text of this case would otherwise be read again when a
    // later case tests the other box.
    form.controls[c.box].text = L"1";
  }
}

TEST_F(SettingsFormTest, RadioGroupsKeepOneButtonByPriority) {
  struct Case {
    std::initializer_list<int> group;
    std::initializer_list<int> checked;
    std::set<int> after;
  };
  // The order of priority shows in the colour group: current wins over random and favorite, and
  // random wins over favorite.
  const Case cases[] = {
      {{AutomaticTolerance, CustomTolerance}, {AutomaticTolerance, CustomTolerance}, {AutomaticTolerance}},
      {{Polyline, SolidFill}, {Polyline, SolidFill}, {SolidFill}},
      {{CurrentColor, RandomColor, FavoriteColor}, {CurrentColor, RandomColor, FavoriteColor}, {CurrentColor}},
      {{CurrentColor, RandomColor, FavoriteColor}, {RandomColor, FavoriteColor}, {RandomColor}},
      {{CurrentColor, RandomColor, FavoriteColor}, {CurrentColor, FavoriteColor}, {CurrentColor}},
      {{StandardSplines, AcceleratedSplines}, {StandardSplines, AcceleratedSplines}, {StandardSplines}},
      {{CurrentLayer, FavoriteLayer}, {CurrentLayer, FavoriteLayer}, {CurrentLayer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.group.begin());
    form.Check(c.group, c.checked);
    // The returned record is not needed here. The read itself must uncheck the losing buttons in
    // the controls.
    ReadSettingsControls(form, working);
    std::set<int> after;
    for (int id : c.group)
      if (form.controls[id].checked) after.insert(id);
    EXPECT_EQ(after, c.after);
    // Puts all the groups back to the defaults, so the next case starts from a consistent form.
    ShowSettingsInControls(form, BoundarySettings());
  }
}

TEST_F(SettingsFormTest, ModesFollowTheCheckedButtons) {
  struct Case {
    std::initializer_list<int> checked;
    std::int32_t tolerance, output, spline;
    std::uint8_t color, layer;
    bool toleranceBox, colorButton, layerBox;
  };
  // Every button the cases touch, so that Check clears the modes left by the previous case.
  const std::initializer_list<int> all = {AutomaticTolerance, CustomTolerance, Polyline,     SolidFill,
                                          CurrentColor,       RandomColor,     FavoriteColor, CurrentLayer,
                                          FavoriteLayer,      StandardSplines, AcceleratedSplines};
  // The numbers are tolerance, output, spline, colour and layer. In the first row custom tolerance
  // gives 1, solid fill 11, accelerated splines 1, random colour 2 and favorite layer 1. In the
  // last row the tolerance mode is 0, which neither tolerance button gives, while the output is 2
  // just as with Polyline checked.
  const Case cases[] = {
      {{CustomTolerance, SolidFill, RandomColor, FavoriteLayer, AcceleratedSplines}, 1, 11, 1, 2, 1, true, false,
       true},
      {{AutomaticTolerance, Polyline, FavoriteColor, CurrentLayer, StandardSplines}, 10, 2, 0, 1, 0, false, true,
       false},
      {{CurrentColor}, 0, 2, 0, 0, 0, false, false, false},  // nothing checked: the zero modes
  };
  for (const Case& c : cases) {
    form.Check(all, c.checked);
    const BoundarySettings read = ReadSettingsControls(form, working);
    EXPECT_EQ(read.m_tolerance_mode, c.tolerance);
    EXPECT_EQ(read.m_output_kind, c.output);
    EXPECT_EQ(read.m_spline_mode, c.spline);
    EXPECT_EQ(read.m_color_mode, c.color);
    EXPECT_EQ(read.m_layer_mode, c.layer);
    EXPECT_EQ(form.controls[ToleranceEdit].enabled, c.toleranceBox);
    EXPECT_EQ(form.controls[ColorButton].enabled, c.colorButton);
    EXPECT_EQ(form.controls[LayerEdit].enabled, c.layerBox);
  }
}

TEST_F(SettingsFormTest, TheWidthBoxAndGroupingFollowOutputAndIslands) {
  struct Case {
    int output;
    bool island;
    bool widthBox, grouping;
  };
  // The width box depends on the output alone, while grouping needs both polyline output and
  // island detection. Polyline without islands therefore enables the width box but not the
  // grouping.
  for (const Case c : {Case{SolidFill, true, false, false}, Case{Polyline, true, true, true},
                       Case{Polyline, false, true, false}, Case{SolidFill, false, false, false}}) {
    form.Check({Polyline, SolidFill}, {c.output});
    form.controls[IslandDetection].checked = c.island;
    ReadSettingsControls(form, working);
    EXPECT_EQ(form.controls[WidthEdit].enabled, c.widthBox) << c.output << " " << c.island;
    EXPECT_EQ(form.controls[CombinePolylines].enabled, c.grouping) << c.output << " " << c.island;
  }
}

TEST_F(SettingsFormTest, ForbiddenLayerCharactersAreRemovedAndOthersNeverRewritten) {
  form.controls[LayerEdit].text = L"A<B>:C";
  form.textWrites.clear();
  EXPECT_EQ(Tick().m_favorite_layer_name, L"ABC");
  EXPECT_EQ(form.controls[LayerEdit].text, L"ABC");
  // Rewriting the text is followed by a focus request, so the user can go on typing in the box.
  EXPECT_EQ(form.focused.count(LayerEdit), 1u);

  for (wchar_t bad : std::wstring(L"<>/\\\":;?*|='")) {
    // The character stands both in the middle and at the end, so removing just its first
    // occurrence would not give "xy".
    form.controls[LayerEdit].text = std::wstring(L"x") + bad + L"y" + bad;
    EXPECT_EQ(Tick().m_favorite_layer_name, L"xy") << static_cast<int>(bad);
  }
  // Spaces, hyphens, brackets, a hash sign and Cyrillic letters are all allowed and must come
  // through as typed.
  form.controls[LayerEdit].text = L"Layer-1 (new) #2 \u0421\u043B\u043E\u0439";
  form.focused.clear();
  // One tick settles the new text before the writes are counted, so the three ticks below have
  // nothing left to do.
  Tick();
  // Ticks that find nothing to change change nothing: no control flickers.
  form.writes = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Tick().m_favorite_layer_name, form.controls[LayerEdit].text);
  EXPECT_EQ(form.writes, 0);
  EXPECT_TRUE(form.focused.empty());
}

TEST_F(SettingsFormTest, ApplyAndDefaultsAreEnabledByComparingRecords) {
  // Fresh settings equal the defaults: nothing to apply or restore.
  EXPECT_FALSE(form.controls[Apply].enabled);
  EXPECT_FALSE(form.controls[Defaults].enabled);

  form.controls[WidthEdit].text = L"2";
  Tick();
  // The typed width makes the working record differ from the stored one, which enables APPLY.
  // DEFAULTS stays off because it looks at the stored record, and that still equals the defaults.
  EXPECT_TRUE(form.controls[Apply].enabled);
  EXPECT_FALSE(form.controls[Defaults].enabled);

  ApplySettings(form, working, *GlobalSettings);
  // Applying changes the stored record; the buttons follow when a tick compares the records again.
  Tick();
  EXPECT_FALSE(form.controls[Apply].enabled) << "the next tick finds the records equal";
  EXPECT_TRUE(form.controls[Defaults].enabled);
  EXPECT_EQ(GlobalSettings->m_polyline_width, 2);

  RestoreDefaultSettings(form, *GlobalSettings);
  // RestoreDefaultSettings is not given the working record, so this tick is what brings it in line
  // with the restored controls.
  Tick();
  EXPECT_FALSE(form.controls[Apply].enabled);
  EXPECT_FALSE(form.controls[Defaults].enabled) << "right after DEFAULTS";
  EXPECT_EQ(working, BoundarySettings());
  EXPECT_EQ(form.controls[WidthEdit].text, L"0.1");
  EXPECT_EQ(form.controls[ToleranceEdit].text, L"0.001");
  EXPECT_EQ(form.color, 0x5BADFFu);

  // Both records reached the file.
  BoundarySettings saved;
  // Differs from the default width, so a read that changed nothing would be noticed.
  saved.m_polyline_width = 7;
  ReadSettingsFile(saved, SettingsFilePath());
  EXPECT_EQ(saved, BoundarySettings());
  EXPECT_TRUE(win::TakeMessageBoxes().empty());
}

TEST_F(SettingsFormTest, ChoosingTheCustomToleranceWarnsOncePerChange) {
  // Taking the boxes also empties the list, so each call counts those raised since the previous
  // call. The rfind from position 0 checks that the text begins with the warning.
  const auto warnings = [] {
    int n = 0;
    for (const auto& box : win::TakeMessageBoxes()) {
      EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
      EXPECT_EQ(box.text.rfind(L"Be careful working in custom tolerance mode!\n", 0), 0u);
      ++n;
    }
    return n;
  };
  // While APPLY is disabled: once, however many ticks follow.
  form.Check({AutomaticTolerance, CustomTolerance}, {CustomTolerance});
  // The first tick sees the mode change while APPLY is still off from the tick before, and warns.
  // The other four find custom already in the working record and stay quiet.
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(warnings(), 1);

  // Back to automatic, then a width change enables APPLY before custom is chosen.
  form.Check({AutomaticTolerance, CustomTolerance}, {AutomaticTolerance});
  Tick();
  // With the mode back to automatic the working record equals the stored one again, so APPLY goes
  // off and the width change below is what turns it on.
  EXPECT_FALSE(form.controls[Apply].enabled);
  form.controls[WidthEdit].text = L"3";
  Tick();
  form.Check({AutomaticTolerance, CustomTolerance}, {CustomTolerance});
  // APPLY is already on from the width 3 when this tick sees the switch to custom, so no warning
  // appears.
  Tick();
  EXPECT_EQ(warnings(), 0);

  // Settings already in custom mode: a change warns nothing.
  ApplySettings(form, working, *GlobalSettings);
  Tick();
  form.controls[WidthEdit].text = L"4";
  Tick();
  EXPECT_TRUE(form.controls[Apply].enabled);
  EXPECT_EQ(warnings(), 0);
}

TEST_F(SettingsFormTest, ApplyRaisesAZeroToleranceEverywhere) {
  form.Check({AutomaticTolerance, CustomTolerance}, {CustomTolerance});
  form.controls[ToleranceEdit].text = L"0";
  Tick();
  // A tick lets the zero stand, so the user can still be on the way to typing something like 0.5.
  // The minimum is enforced by ApplySettings, which corrects the stored record, the box and the
  // file together.
  EXPECT_EQ(working.m_custom_tol_value, 0);
  ApplySettings(form, working, *GlobalSettings);
  EXPECT_EQ(GlobalSettings->m_custom_tol_value, MinCustomTolerance);
  EXPECT_EQ(form.controls[ToleranceEdit].text, L"0.0001");
  BoundarySettings saved;
  ReadSettingsFile(saved, SettingsFilePath());
  EXPECT_EQ(saved.m_custom_tol_value, MinCustomTolerance);
  EXPECT_EQ(saved.m_tolerance_mode, ToleranceModeCustom);
  // The rewritten box now reads back as the stored minimum, so the records are equal and APPLY
  // goes off.
  Tick();
  EXPECT_FALSE(form.controls[Apply].enabled);
}

TEST_F(SettingsFormTest, AForeignToleranceModeOpensWithBothButtonsClear) {
  GlobalSettings->m_tolerance_mode = 7;
  FakeControls fresh;
  ShowSettingsInControls(fresh, *GlobalSettings);
  EXPECT_FALSE(fresh.controls[AutomaticTolerance].checked);
  EXPECT_FALSE(fresh.controls[CustomTolerance].checked);
  const BoundarySettings read = ReadSettingsControls(fresh, BoundarySettings());
  // No checked button gives mode 0, not the stored 7, so the two records differ and APPLY is
  // enabled without any user input.
  EXPECT_EQ(read.m_tolerance_mode, 0);
  UpdateSettingsCommands(fresh, read, *GlobalSettings);
  EXPECT_TRUE(fresh.controls[Apply].enabled);
}

// Any record the dialog can hold comes back unchanged from its controls.
TEST_F(SettingsFormTest, ShownSettingsReadBackUnchanged) {
  // The fixed seed makes the same build draw the same records each time, so the record number in a
  // failure can be reproduced.
  std::mt19937 random(11);
  const auto pick = [&](std::initializer_list<std::int32_t> values) {
    // The distribution includes both of its ends, hence size() - 1. An empty list would make that
    // wrap around, so callers must pass at least one value.
    return values.begin()[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
  };
  // Gives 0.001 to 2000 in steps of a thousandth. The smallest is above 0.0001, the least
  // tolerance the dialog shows, so display does not change it.
  const auto number = [&] { return std::uniform_int_distribution<int>(1, 2000000)(random) / 1000.0; };
  for (int i = 0; i < 300; ++i) {
    BoundarySettings s;
    // The modes drawn are limited to those the buttons can show. A tolerance mode of 0 or 7, for
    // example, would open with both buttons clear and could not be told apart when read back.
    s.SetAll(std::min(number(), MaxCustomTolerance), number() - 1, static_cast<std::uint8_t>(pick({0, 1, 2})),
             static_cast<std::uint8_t>(pick({0, 1})), pick({0, 0x5BADFF, 0x123456, static_cast<std::int32_t>(CLR_DEFAULT)}),
             pick({0, 1}) ? L"Boundaries" : L"", pick({1, 10}), pick({0, 1}), pick({0, 1}), pick({0, 1}),
             pick({2, 11}), pick({0, 1}));
    // Subtracting 1 can give a negative width, which the box would read back as 0. Raising it here
    // keeps the record within what the form can hold and makes a width of exactly 0 come up as
    // well.
    if (s.m_polyline_width < 0) s.m_polyline_width = 0;
    FakeControls fresh;
    ShowSettingsInControls(fresh, s);
    // Reading starts from the defaults and not from s, so a value the controls failed to carry
    // shows up as a difference.
    ASSERT_EQ(ReadSettingsControls(fresh, BoundarySettings()), s) << "record " << i;
  }
}

}  // namespace
