#include "ui/settings_form.h"

#include <boost/lexical_cast.hpp>
#include <cmath>
#include <optional>

#include "host/app_context.h"
#include "host/messages.h"
#include "host/settings_file.h"
#include "host/text_constants.h"

namespace {

using namespace settings_ids;

constexpr MessageId CustomToleranceWarningText = 1501;

// The characters a layer name may not hold.
constexpr std::wstring_view ForbiddenLayerCharacters = L"<>/\\\":;?*|='";

// Writes to a control only when its state must change, so nothing repaints needlessly.
void Enable(SettingsControls& c, int id, bool enabled) {
  if (c.IsEnabled(id) != enabled) c.SetEnabled(id, enabled);
}
void Uncheck(SettingsControls& c, int id) {
  if (c.IsChecked(id)) c.SetChecked(id, false);
}

// The whole text as a number. Not-a-number and the infinities count as
// unreadable: they would pass every clamp into the settings.
std::optional<double> ReadNumber(const std::wstring& text) {
  double value = 0;
  if (!boost::conversion::try_lexical_convert(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads a number box. An unreadable text gives 0 when empty (the box stays
// empty) or ".", else the previous value; the box then keeps the focus.
double ReadNumberBox(SettingsControls& c, int id, double previous, std::optional<double> upper) {
  const std::wstring text = c.GetText(id);
  if (const std::optional<double> read = ReadNumber(text)) {
    if (upper && *read > *upper) {
      c.SetText(id, FormatDouble(*upper));
      return *upper;
    }
    if (*read < 0) {
      c.SetText(id, FormatDouble(0));
      return 0;
    }
    return *read;
  }
  double value = 0;
  if (text == L".") c.SetText(id, L"0.");
  else if (!text.empty()) {
    value = previous;
    c.SetText(id, FormatDouble(previous));
  }
  c.FocusAtEnd(id);
  return value;
}

}  // namespace

void ShowSettingsInControls(SettingsControls& c, const BoundarySettings& s) {
  c.SetText(ToleranceEdit, FormatDouble(s.m_custom_tol_value < MinCustomTolerance ? MinCustomTolerance
                                                                                   : s.m_custom_tol_value));
  c.SetText(WidthEdit, FormatDouble(s.m_polyline_width));
  c.SetColor(static_cast<COLORREF>(s.m_favorite_color_value));
  // A mode of a value no dialog writes (a foreign file) leaves its buttons alone.
  const auto pair = [&](int value, int first, int firstId, int second, int secondId) {
    if (value == first) {
      c.SetChecked(firstId, true);
      c.SetChecked(secondId, false);
    } else if (value == second) {
      c.SetChecked(secondId, true);
      c.SetChecked(firstId, false);
    }
  };
  pair(s.m_tolerance_mode, ToleranceModeCustom, CustomTolerance, ToleranceModeAutomatic, AutomaticTolerance);
  if (s.m_island_detection > 0) c.SetChecked(IslandDetection, true);
  if (s.m_optimize_boundary > 0) c.SetChecked(OptimizeBoundary, true);
  if (s.m_combine_polyline > 0) c.SetChecked(CombinePolylines, true);
  pair(s.m_output_kind, OutputKindPolyline, Polyline, OutputKindSolidHatch, SolidFill);
  const int colorIds[] = {CurrentColor, FavoriteColor, RandomColor};  // modes 0, 1, 2
  if (s.m_color_mode <= ColorModeRandom)
    for (int mode = 0; mode < 3; ++mode) c.SetChecked(colorIds[mode], mode == s.m_color_mode);
  pair(s.m_layer_mode, LayerModeCurrent, CurrentLayer, LayerModeFavorite, FavoriteLayer);
  if (s.m_layer_mode == LayerModeCurrent) c.SetEnabled(LayerEdit, false);
  if (s.m_layer_mode == LayerModeFavorite) c.SetEnabled(LayerEdit, true);
  c.SetText(LayerEdit, s.m_favorite_layer_name);
  pair(s.m_spline_mode, SplineModeStandard, StandardSplines, SplineModeAccelerated, AcceleratedSplines);
}

BoundarySettings ReadSettingsControls(SettingsControls& c, const BoundarySettings& previous) {
  // Tolerance: automatic wins when both are checked.
  std::int32_t toleranceMode = 0;
  if (c.IsChecked(AutomaticTolerance)) {
    Uncheck(c, CustomTolerance);
    Enable(c, ToleranceEdit, false);
    toleranceMode = ToleranceModeAutomatic;
  }
  if (c.IsChecked(CustomTolerance)) {
    Uncheck(c, AutomaticTolerance);
    Enable(c, ToleranceEdit, true);
    toleranceMode = ToleranceModeCustom;
  }

  const bool island = c.IsChecked(IslandDetection);
  const bool optimize = c.IsChecked(OptimizeBoundary);
  const bool combine = c.IsChecked(CombinePolylines);

  // Output: solid fill wins; grouping only with island detection and polylines.
  if (c.IsChecked(SolidFill)) {
    Uncheck(c, Polyline);
    Enable(c, WidthEdit, false);
    Enable(c, CombinePolylines, false);
  }
  if (c.IsChecked(Polyline)) {
    Uncheck(c, SolidFill);
    Enable(c, WidthEdit, true);
    Enable(c, CombinePolylines, true);
  }
  if (c.IsChecked(IslandDetection)) {
    if (c.IsChecked(SolidFill)) Enable(c, CombinePolylines, false);
    if (c.IsChecked(Polyline)) Enable(c, CombinePolylines, true);
  } else {
    Enable(c, CombinePolylines, false);
  }
  const std::int32_t outputKind = c.IsChecked(SolidFill) ? OutputKindSolidHatch : OutputKindPolyline;

  // Colour: current, then random, then favourite.
  std::uint8_t colorMode = ColorModeCurrent;
  if (c.IsChecked(CurrentColor)) {
    Uncheck(c, FavoriteColor);
    Uncheck(c, RandomColor);
    Enable(c, ColorButton, false);
  }
  if (c.IsChecked(RandomColor)) {
    colorMode = ColorModeRandom;
    Uncheck(c, FavoriteColor);
    Uncheck(c, CurrentColor);
    Enable(c, ColorButton, false);
  }
  if (c.IsChecked(FavoriteColor)) {
    colorMode = ColorModeFavorite;
    Uncheck(c, RandomColor);
    Uncheck(c, CurrentColor);
    Enable(c, ColorButton, true);
  }

  std::int32_t splineMode = SplineModeStandard;
  if (c.IsChecked(StandardSplines) && c.IsChecked(AcceleratedSplines)) c.SetChecked(AcceleratedSplines, false);
  if (c.IsChecked(AcceleratedSplines)) {
    splineMode = SplineModeAccelerated;
    Uncheck(c, StandardSplines);
  }

  std::uint8_t layerMode = LayerModeCurrent;
  if (c.IsChecked(CurrentLayer)) {
    Uncheck(c, FavoriteLayer);
    Enable(c, LayerEdit, false);
  }
  if (c.IsChecked(FavoriteLayer)) {
    layerMode = LayerModeFavorite;
    Uncheck(c, CurrentLayer);
    Enable(c, LayerEdit, true);
  }

  const std::wstring typedName = c.GetText(LayerEdit);
  std::wstring layerName;
  for (wchar_t ch : typedName)
    if (ForbiddenLayerCharacters.find(ch) == std::wstring_view::npos) layerName += ch;
  if (layerName.size() != typedName.size()) {
    c.SetText(LayerEdit, layerName);
    c.FocusAtEnd(LayerEdit);
  }

  const double tolerance = ReadNumberBox(c, ToleranceEdit, previous.m_custom_tol_value, MaxCustomTolerance);
  const double width = ReadNumberBox(c, WidthEdit, previous.m_polyline_width, std::nullopt);

  BoundarySettings working;
  working.SetAll(tolerance, width, colorMode, layerMode, static_cast<std::int32_t>(c.GetColor()), layerName,
                 toleranceMode, island, combine, optimize, outputKind, splineMode);
  return working;
}

void UpdateSettingsCommands(SettingsControls& c, const BoundarySettings& working, const BoundarySettings& global) {
  const BoundarySettings defaults;
  if (working == global) {
    Enable(c, Apply, false);
  } else if (!c.IsEnabled(Apply)) {
    // APPLY is enabled before the box opens: the ticks that run while it is
    // open find it enabled and show nothing more.
    c.SetEnabled(Apply, true);
    if (working.m_tolerance_mode == ToleranceModeCustom && global.m_tolerance_mode != ToleranceModeCustom)
      ShowInfoBox(GetMessageText(CustomToleranceWarningText));
  }
  Enable(c, Defaults, !(defaults == global));
}

void ApplySettings(SettingsControls& c, BoundarySettings& working, BoundarySettings& global) {
  if (working.m_custom_tol_value < MinCustomTolerance) {
    working.m_custom_tol_value = MinCustomTolerance;
    c.SetText(ToleranceEdit, FormatDouble(MinCustomTolerance));
  }
  global = working;
  SaveSettingsStore(working);
}

void RestoreDefaultSettings(SettingsControls& c, BoundarySettings& global) {
  global = BoundarySettings();
  SaveSettingsStore(global);
  c.SetText(WidthEdit, FormatDouble(0.1));
  c.SetText(ToleranceEdit, FormatDouble(0.001));
  c.SetColor(static_cast<COLORREF>(global.m_favorite_color_value));
  for (int id : {AutomaticTolerance, IslandDetection, OptimizeBoundary, CombinePolylines, Polyline, FavoriteColor,
                 FavoriteLayer, StandardSplines})
    c.SetChecked(id, true);
  for (int id : {CustomTolerance, SolidFill, CurrentColor, RandomColor, CurrentLayer, AcceleratedSplines})
    c.SetChecked(id, false);
  c.SetText(LayerEdit, DefaultLayerName);
}
