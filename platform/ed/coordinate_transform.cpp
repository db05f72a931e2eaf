/*
 * Converts a point or displacement between two coordinate systems by way of world coordinates.
 * Each system is given as a short code or as a normal vector, and an unknown one fails the call.
 */
#include "platform/ed/coordinate_transform.h"

#include <cmath>
#include <optional>

#include "platform/ed/view.h"

namespace {

// The transform from the system to world coordinates.
std::optional<AcGeMatrix3d> ToWorld(const resbuf* system) {
  if (!system) return std::nullopt;
  if (system->restype == RTSHORT) {
    switch (system->resval.rint) {
      case 0:
      case 1: return AcGeMatrix3d::kIdentity;
      case 2: return ed::DisplayToWorld(ed::CurrentView());
      default: return std::nullopt;
    }
  }
  if (system->restype == RT3DPOINT) {
    const AcGeVector3d normal(system->resval.rpoint[0], system->resval.rpoint[1], system->resval.rpoint[2]);
    // The negated test refuses a NaN length as well as zero.
    if (!(normal.length() > 0.0)) return std::nullopt;
    return AcGeMatrix3d().setToPlaneToWorld(normal);
  }
  return std::nullopt;
}

}  // namespace

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  if (!pt || !result) return RTERROR;
  const auto fromWorld = ToWorld(from);
  const auto toWorld = ToWorld(to);
  if (!fromWorld || !toWorld) return RTERROR;
  // Applied right to left: first into world coordinates, then out to the target system.
  const AcGeMatrix3d m = toWorld->inverse() * *fromWorld;
  // Collected here first, so pt and result may be the same array and result is untouched on
  // failure.
  double out[3];
  for (int row = 0; row < 3; ++row) {
    // A displacement skips the translation: with a shift of 5 in x, the point (1,0,0) becomes
    // (6,0,0) but the displacement stays (1,0,0).
    out[row] = m(row, 0) * pt[0] + m(row, 1) * pt[1] + m(row, 2) * pt[2] + (disp ? 0.0 : m(row, 3));
    if (!std::isfinite(out[row])) return RTERROR;
  }
  for (int i = 0; i < 3; ++i) result[i] = out[i];
  return RTNORM;
}

bool acdbUcs2Wcs(const ads_point p, ads_point q, int /*vec*/) {
  for (int i = 0; i < 3; ++i) q[i] = p[i];
  return true;
}
