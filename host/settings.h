#pragma once
// The user's settings record. One process-wide instance, GlobalSettings, is
// made fresh and loaded from the settings file at every command start and
// saved at every command end (host/settings_file.h).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/color.h"

// The smallest custom tolerance that is saved or shown.
inline constexpr double MinCustomTolerance = 0.0001;

// Values of the mode fields.
inline constexpr std::uint8_t ColorModeCurrent = 0;
inline constexpr std::uint8_t ColorModeFavorite = 1;
inline constexpr std::uint8_t ColorModeRandom = 2;
inline constexpr std::uint8_t LayerModeCurrent = 0;
inline constexpr std::uint8_t LayerModeFavorite = 1;
inline constexpr std::int32_t ToleranceModeCustom = 1;
inline constexpr std::int32_t ToleranceModeAutomatic = 10;
inline constexpr std::int32_t OutputKindPolyline = 2;
inline constexpr std::int32_t OutputKindSolidHatch = 11;
inline constexpr std::int32_t SplineModeStandard = 0;
inline constexpr std::int32_t SplineModeAccelerated = 1;

// The format tag of every valid record and file.
inline constexpr double SettingsFormatTag = 1.5;

// A plain value: copying copies every field. Mode fields keep whatever value
// they were given (a foreign file may hold others); readers decide what an
// unknown value means. Flags count as on when greater than 0.
class BoundarySettings {
 public:
  BoundarySettings();

  // The twelve user fields; m_format_tag is not compared. Doubles compare as
  // doubles (NaN equals nothing), the layer name code unit by code unit.
  bool operator==(const BoundarySettings& other) const;

  void SetAll(double customTolerance, double polylineWidth, std::uint8_t colorMode, std::uint8_t layerMode,
              std::int32_t favoriteColor, const std::wstring& layerName, std::int32_t toleranceMode,
              bool islandDetection, bool combine, bool optimize, std::int32_t outputKind, std::int32_t splineMode);

  // The nine basic colours of the palette as their colour index, every other
  // value (the "Automatic" 0xFF000000 included) as the true colour of its low
  // three bytes.
  AcCmColor GetFavoriteColor() const;
  std::wstring GetFavoriteLayer() const { return m_favorite_layer_name; }
  bool IsIslandDetectionOn() const { return m_island_detection > 0; }

  double m_format_tag;
  double m_custom_tol_value;
  double m_polyline_width;
  std::uint8_t m_color_mode;
  std::uint8_t m_layer_mode;
  std::int32_t m_favorite_color_value;  // COLORREF 0x00BBGGRR; 0xFF000000 is "Automatic"
  std::int32_t m_tolerance_mode;
  std::int32_t m_island_detection;
  std::int32_t m_combine_polyline;
  std::int32_t m_optimize_boundary;
  std::int32_t m_output_kind;
  std::wstring m_favorite_layer_name;
  std::int32_t m_spline_mode;
};

// Null until the first command start, then never null. Written only on the
// host's command thread; workers read it while the command thread waits.
extern std::unique_ptr<BoundarySettings> GlobalSettings;
