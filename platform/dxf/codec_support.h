#pragma once
// Small pieces the entity codecs share.

#include <cmath>
#include <numbers>

#include "platform/dxf/entity_codec.h"
#include "platform/dxf/encoding.h"
#include "platform/ge/matrix3d.h"
#include "platform/rx/error_status.h"

constexpr double kDxfDegree = std::numbers::pi / 180.0;

inline bool DxfR12(DxfWriteContext& ctx) { return ctx.version() <= 1009; }

// A normal from the file: +Z when it has no length (the format's default).
inline AcGeVector3d DxfNormal(const AcGeVector3d& n) {
  const double len = n.length();
  return len > 1e-12 ? n / len : AcGeVector3d::kZAxis;
}

// A database setter that must succeed for the record to be read.
inline void DxfRequire(const DxfFieldReader& f, Acad::ErrorStatus es, const char* what) {
  if (es != Acad::eOk) f.fail(0, what);
}

// The subclass marker of a record written anew (none in R12 files).
inline void DxfMarker(DxfWriteContext& ctx, DxfFieldWriter& out, const char* marker) {
  if (!DxfR12(ctx)) out.text(100, marker);
}
