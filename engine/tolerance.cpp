/*
 * Turns the lengths of a run's curves into the process-wide tolerance set. InitTolerances measures
 * the curves and hands the lengths to ComputeFuzz, which takes a representative maximum and
 * average from CollectLengthStatistics and scales the other values from them, or falls back to
 * fixed ones. The globals are written without a lock, so the derivation has to be finished before
 * other threads read them.
 */
#include "engine/tolerance.h"

#include <cmath>

#include <boost/sort/spreadsort/spreadsort.hpp>

#include "engine/host_curve.h"
#include "engine/status.h"
#include "host/settings.h"
#include "platform/win/debug_output.h"

double m_MainFuzz = 0.0;
double m_SubFuzz = 0.0;
double m_ElementalFuzz = 0.0;
double m_AbsoluteFuzz = 0.0;
double m_MergeFuzz = 0.0;
double m_DivCurveLength = 0.0;
double m_DivPolygonLength = 0.0;
double m_GridMargin = 0.0;

AcGeTol ElementTolerance = AcGeContext::gTol;
AcGeTol FineTolerance = AcGeContext::gTol;

namespace {

constexpr double kBaseElementalFuzz = 1e-5;

bool IsUsableCustomValue(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace

int CollectLengthStatistics(std::vector<double> lengths, std::int32_t toleranceMode, double& avrLen,
                            double& maxLen) {
  // An infinite length would make every tolerance infinite; only finite
  // positive lengths count.
  std::erase_if(lengths, [](double l) { return !(l > 0.0 && std::isfinite(l)); });
  // The trimming and averaging below pick lengths by rank, so they need ascending order.
  boost::sort::spreadsort::spreadsort(lengths.begin(), lengths.end());

  std::size_t first = 0;
  // Reads the m_ElementalFuzz in force at the call; ComputeFuzz resets it to 1e-5 first for that
  // reason.
  if (toleranceMode == ToleranceModeCustomValue) {
    if (lengths.empty()) return StatusFailed;
    while (first < lengths.size() && !(lengths[first] > m_ElementalFuzz)) ++first;
  }
  const std::size_t n = lengths.size() - first;
  if (n == 0) return StatusFailed;
  const double* L = lengths.data() + first;

  if (n < 200) {
    maxLen = L[n - 1];
  } else {
    // With 200 lengths or more the top n / 200 are skipped as outliers and the next n / 50
    // averaged: for n = 1000, k = 20 and s = 995, so the mean runs over L[975] to L[994].
    const auto k = static_cast<std::size_t>(std::floor(static_cast<double>(n) / 50.0));
    const std::size_t s = n - n / 200;
    double sum = 0.0;
    for (std::size_t i = 1; i <= k; ++i) sum += L[s - i];
    maxLen = sum / static_cast<double>(k);
  }

  if (n <= 100) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += L[i];
    avrLen = sum / static_cast<double>(n);
  } else {
    // Above 100 lengths only the middle third counts: n = 301 gives m = 100 and the mean of L[100]
    // to L[199].
    const auto m = static_cast<std::size_t>(std::floor(static_cast<double>(n) / 3.0));
    double sum = 0.0;
    for (std::size_t i = m; i < 2 * m; ++i) sum += L[i];
    avrLen = sum / static_cast<double>(m);
  }
  return StatusOk;
}

int ComputeFuzz(CTndTolerance& record, std::vector<double> lengths, std::int32_t toleranceMode,
                double customValue) {
  // Only custom (1) and automatic (10) are defined. Keeping the previous
  // m_MainFuzz for any other mode would leave it at 0 on a first run, and
  // every division loop would then never end; so anything else is automatic.
  // A custom value that is not a positive finite number is refused the same
  // way, and the run is told that the tolerance failed.
  const bool custom = toleranceMode == ToleranceModeCustomValue && IsUsableCustomValue(customValue);
  const bool refusedCustom = toleranceMode == ToleranceModeCustomValue && !custom;
  const std::int32_t mode = custom ? ToleranceModeCustomValue : ToleranceModeAutomaticValue;

  // A previous run may have lowered this value, and the custom-mode filter in
  // CollectLengthStatistics reads it.
  m_ElementalFuzz = kBaseElementalFuzz;
  double avrLen = 0.0, maxLen = 0.0;
  int status;
  double divCurve;
  if (CollectLengthStatistics(std::move(lengths), mode, avrLen, maxLen) == StatusOk) {
    record.m_AverageLength = avrLen;
    record.m_MaxLength = maxLen;
    // Comes to maxLen / 1800 but for rounding: a maxLen of 3600 gives b = 2, a polygon spacing of
    // 18 and a curve step of 14.
    const double b = avrLen * (maxLen / avrLen) / 120.0 / 15.0;
    m_AbsoluteFuzz = b;
    m_DivPolygonLength = record.m_MaxLength / 200.0;
    divCurve = 7.0 * b;
    if (custom) {
      m_MainFuzz = customValue;
      // A custom value below a seventh of b asks for finer sampling: with b = 2 and 0.1 given, the
      // step is 2 instead of 14.
      if (b / customValue > 7.0) divCurve = b;
    } else {
      m_MainFuzz = b;
    }
    status = StatusOk;
  } else {
    if (custom) {
      m_MainFuzz = customValue;
      status = StatusOk;
    } else {
      // Still above zero although the status reports failure, because the division loops need a
      // positive step to end.
      m_MainFuzz = 0.01;
      status = StatusFailed;
    }
    m_AbsoluteFuzz = m_MainFuzz;
    m_DivPolygonLength = 6.0 * m_MainFuzz;
    divCurve = 7.0 * m_MainFuzz;
  }
  if (refusedCustom) status = StatusFailed;

  const double M = m_MainFuzz;
  m_DivCurveLength = divCurve;
  // Follows the length-derived value, so a custom tolerance reaches it only when there were no
  // statistics.
  m_MergeFuzz = m_AbsoluteFuzz > MergeFuzzCap ? MergeFuzzCap : m_AbsoluteFuzz;
  m_SubFuzz = M / 10.0;
  m_GridMargin = 2.0 * divCurve;
  // Below a main tolerance of 1e-4 the coincidence limit shrinks too, to a tenth of m_SubFuzz: M =
  // 5e-5 gives 5e-7.
  if (M / 10.0 < m_ElementalFuzz) m_ElementalFuzz = (M / 10.0) * 0.1;
  ElementTolerance.setEqualPoint(m_ElementalFuzz);
  ElementTolerance.setEqualVector(m_ElementalFuzz);
  return status;
}

int GetToleranceStatus(const CTndTolerance& record) { return record.m_Status; }

std::vector<double> MeasureCurveLengths(const CurveList& curves) {
  std::vector<double> lengths;
  lengths.reserve(curves.size());
  for (const AcRxObject* object : curves) {
    if (!HostIsCurve(object)) continue;
    double startParam = 0.0, endParam = 0.0, length = 0.0;
    if (!HostParams(object, startParam, endParam) || !HostDistAtParam(object, endParam, length)) {
      OutputDebugStringA("\nError Length");
      continue;
    }
    // Zero lengths are left out, and so is a NaN, which fails the comparison.
    if (length > 0.0) lengths.push_back(length);
  }
  return lengths;
}

int CollectLengthStatistics(const CurveList& curves, const BoundarySettings& settings, double& avrLen,
                            double& maxLen) {
  return CollectLengthStatistics(MeasureCurveLengths(curves), settings.m_tolerance_mode, avrLen, maxLen);
}

int ComputeFuzz(CTndTolerance& record, const CurveList& curves, const BoundarySettings& settings) {
  return ComputeFuzz(record, MeasureCurveLengths(curves), settings.m_tolerance_mode, settings.m_custom_tol_value);
}

CTndTolerance InitTolerances(const CurveList& curves) {
  FineTolerance.setEqualPoint(1e-8);
  FineTolerance.setEqualVector(1e-8);
  CTndTolerance record;
  if (GlobalSettings)
    record.m_Status = ComputeFuzz(record, curves, *GlobalSettings);
  else
    record.m_Status = ComputeFuzz(record, MeasureCurveLengths(curves), ToleranceModeAutomaticValue, 0.0);
  return record;
}
