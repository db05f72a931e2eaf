/*
 * Gives the settings record its defaults, its comparison, its bulk assignment and its colour
 * conversion. The constructor fills every field, and SetAll overwrites them all in one call,
 * turning its bool arguments into the integer flags the record stores. GetFavoriteColor derives
 * the platform colour from the stored number at each call, so there is no second copy to keep in
 * step.
 */
#include "host/settings.h"

#include "host/text_constants.h"

// Starting empty, this builds no record during static initialisation, when DefaultLayerName from
// another source file might not be constructed yet.
std::unique_ptr<BoundarySettings> GlobalSettings;

BoundarySettings::BoundarySettings()
    : m_format_tag(SettingsFormatTag),
      m_custom_tol_value(0.001),
      m_polyline_width(0.1),
      m_color_mode(ColorModeFavorite),
      m_layer_mode(LayerModeFavorite),
      m_favorite_color_value(0x005BADFF),
      m_tolerance_mode(ToleranceModeAutomatic),
      m_island_detection(1),
      m_combine_polyline(1),
      m_optimize_boundary(1),
      m_output_kind(OutputKindPolyline),
      m_favorite_layer_name(DefaultLayerName),
      m_spline_mode(SplineModeStandard) {}

bool BoundarySettings::operator==(const BoundarySettings& o) const {
  // Flags compare as raw numbers: 1 and 2 both count as on, yet records holding them are unequal.
  return m_polyline_width == o.m_polyline_width && m_custom_tol_value == o.m_custom_tol_value &&
         m_color_mode == o.m_color_mode && m_layer_mode == o.m_layer_mode &&
         m_favorite_color_value == o.m_favorite_color_value && m_tolerance_mode == o.m_tolerance_mode &&
         m_island_detection == o.m_island_detection && m_combine_polyline == o.m_combine_polyline &&
         m_optimize_boundary == o.m_optimize_boundary && m_output_kind == o.m_output_kind &&
         m_spline_mode == o.m_spline_mode && m_favorite_layer_name == o.m_favorite_layer_name;
}

void BoundarySettings::SetAll(double customTolerance, double polylineWidth, std::uint8_t colorMode,
                              std::uint8_t layerMode, std::int32_t favoriteColor, const std::wstring& layerName,
                              std::int32_t toleranceMode, bool islandDetection, bool combine, bool optimize,
                              std::int32_t outputKind, std::int32_t splineMode) {
  m_format_tag = SettingsFormatTag;
  // Stored as given, even below MinCustomTolerance; SaveSettingsStore raises only its own copy.
  m_custom_tol_value = customTolerance;
  m_polyline_width = polylineWidth;
  m_color_mode = colorMode;
  m_layer_mode = layerMode;
  m_favorite_color_value = favoriteColor;
  m_favorite_layer_name = layerName;
  m_tolerance_mode = toleranceMode;
  m_island_detection = islandDetection ? 1 : 0;
  m_combine_polyline = combine ? 1 : 0;
  m_optimize_boundary = optimize ? 1 : 0;
  m_output_kind = outputKind;
  m_spline_mode = splineMode;
}

AcCmColor BoundarySettings::GetFavoriteColor() const {
  struct IndexColor {
    std::uint32_t colorref;
    std::uint16_t index;
  };
  static constexpr IndexColor basic[] = {
      {0x0000FF, 1}, {0x00FFFF, 2}, {0x00FF00, 3}, {0xFFFF00, 4}, {0xFF0000, 5},
      {0xFF00FF, 6}, {0xFFFFFF, 7}, {0x808080, 8}, {0xC0C0C0, 9},
  };
  // COLORREF keeps red in the lowest byte. The default 0x005BADFF matches no entry of the table
  // and becomes red 255, green 173, blue 91, while 0x0000FF is found there and becomes index 1.
  const auto value = static_cast<std::uint32_t>(m_favorite_color_value);
  AcCmColor color;
  for (const IndexColor& c : basic) {
    if (value == c.colorref) {
      color.setColorIndex(c.index);
      return color;
    }
  }
  color.setRGB(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value >> 16));
  return color;
}
