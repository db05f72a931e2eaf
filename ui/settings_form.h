#pragma once
// What the settings dialog does with its controls, apart from the window: the
// values shown when it opens, the 50 ms tick that re-reads every control and
// keeps them consistent, APPLY and DEFAULTS. Written against SettingsControls
// so that the dialog's window and a test's stand-in serve alike.

#include <string>

#include "host/settings.h"
#include "platform/win/types.h"

// Control ids of dialog 204.
namespace settings_ids {
inline constexpr int Close = 1018, Apply = 1022, Defaults = 1025, Help = 1048;
inline constexpr int ToleranceEdit = 1015, WidthEdit = 1028, LayerEdit = 1046, ColorButton = 1032;
inline constexpr int AutomaticTolerance = 1051, CustomTolerance = 1052;
inline constexpr int IslandDetection = 1060, OptimizeBoundary = 1078, CombinePolylines = 1081;
inline constexpr int Polyline = 1067, SolidFill = 1085;
inline constexpr int CurrentColor = 1056, RandomColor = 1070, FavoriteColor = 1064;
inline constexpr int CurrentLayer = 1072, FavoriteLayer = 1074;
inline constexpr int StandardSplines = 1084, AcceleratedSplines = 1087;
inline constexpr int SplitLine = 1038;
}  // namespace settings_ids

class SettingsControls {
 public:
  virtual ~SettingsControls() = default;
  // Checked means exactly BST_CHECKED.
  virtual bool IsChecked(int id) = 0;
  virtual void SetChecked(int id, bool checked) = 0;
  virtual bool IsEnabled(int id) = 0;
  virtual void SetEnabled(int id, bool enabled) = 0;
  // At most 259 characters.
  virtual std::wstring GetText(int id) = 0;
  virtual void SetText(int id, const std::wstring& text) = 0;
  // Keyboard focus to the box, caret at the end of its text.
  virtual void FocusAtEnd(int id) = 0;
  virtual COLORREF GetColor() = 0;
  virtual void SetColor(COLORREF color) = 0;
};

// The largest custom tolerance the box takes.
inline constexpr double MaxCustomTolerance = 100000;

// The values of `settings` in the controls (the dialog's opening).
void ShowSettingsInControls(SettingsControls& controls, const BoundarySettings& settings);

// One tick: enforces the radio groups, enables the dependent controls,
// filters the layer name, reads and clamps the two numbers and returns the
// working record; `previous` gives the numbers back for unreadable texts.
BoundarySettings ReadSettingsControls(SettingsControls& controls, const BoundarySettings& previous);

// The rest of the tick: APPLY enabled while the working record differs from
// `global` (the first time with a newly chosen custom tolerance, the warning
// text 1501 is shown), DEFAULTS while `global` differs from the defaults.
void UpdateSettingsCommands(SettingsControls& controls, const BoundarySettings& working,
                            const BoundarySettings& global);

// APPLY: the working record, its custom tolerance raised to the smallest one
// allowed, becomes `global` and is saved.
void ApplySettings(SettingsControls& controls, BoundarySettings& working, BoundarySettings& global);

// DEFAULTS: `global` becomes the defaults and is saved; the controls show them.
void RestoreDefaultSettings(SettingsControls& controls, BoundarySettings& global);
