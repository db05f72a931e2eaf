#pragma once
// The tolerance set of a run: process-wide values derived once per run from
// the lengths of the run's curves (or the user's custom value), before any
// element is made, and read without locks for the rest of the run.

#include <cstdint>
#include <vector>

#include "engine/curve_list.h"
#include "platform/ge/tol.h"

class BoundarySettings;

// Zero at load; rewritten by every InitTolerances.
extern double m_MainFuzz;          // reach of grouping, intersection, bridging
extern double m_SubFuzz;           // m_MainFuzz / 10: end matching, flatness
extern double m_ElementalFuzz;     // coincidence of points, minimum piece length
extern double m_AbsoluteFuzz;      // the length-derived base value
extern double m_MergeFuzz;         // m_AbsoluteFuzz capped at 0.015
extern double m_DivCurveLength;    // sampling step of approximated curves
extern double m_DivPolygonLength;  // point spacing of sampled arcs and circles
extern double m_GridMargin;        // 2 x m_DivCurveLength

// Copies of the host's global tolerance; the host's own is never changed.
extern AcGeTol ElementTolerance;  // both values m_ElementalFuzz: point-on-curve, lengths, splits
extern AcGeTol FineTolerance;     // both values 1e-8: closedness of curves

inline constexpr std::int32_t ToleranceModeCustomValue = 1;
inline constexpr std::int32_t ToleranceModeAutomaticValue = 10;
inline constexpr double MergeFuzzCap = 0.015;

// The outcome of one derivation, kept for the run. The two lengths are written
// only when statistics were found.
struct CTndTolerance {
  double m_MaxLength = 0.0;
  double m_AverageLength = 0.0;
  std::int32_t m_Status = 0;
};

// MaxLen and AvrLen over the positive lengths (list order does not matter).
// In custom mode lengths not above m_ElementalFuzz are dropped first.
// StatusFailed when no length remains.
int CollectLengthStatistics(std::vector<double> lengths, std::int32_t toleranceMode, double& avrLen,
                            double& maxLen);

// Writes every member of the tolerance set from the lengths and the user's
// tolerance setting. A mode other than custom, or a custom value that is not a
// positive finite number, computes as automatic; the bad custom value also
// makes the status StatusFailed.
int ComputeFuzz(CTndTolerance& record, std::vector<double> lengths, std::int32_t toleranceMode,
                double customValue);

int GetToleranceStatus(const CTndTolerance& record);

// The lengths of the list's curves, measured once each in list order (the
// distance at the end parameter); entries that are no curve are skipped, and a
// curve the host cannot measure traces "\nError Length".
std::vector<double> MeasureCurveLengths(const CurveList& curves);
int CollectLengthStatistics(const CurveList& curves, const BoundarySettings& settings, double& avrLen,
                            double& maxLen);
int ComputeFuzz(CTndTolerance& record, const CurveList& curves, const BoundarySettings& settings);
// Once per run, after the curves are in the working plane and before any
// element is made: FineTolerance to 1e-8, then ComputeFuzz with the
// process-wide settings (automatic when there are none); the status goes into
// m_Status.
CTndTolerance InitTolerances(const CurveList& curves);
