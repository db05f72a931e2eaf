/*
 * Declares the codec constants that the codec sources define. The definitions must include this
 * header: a const at namespace scope is private to its file unless an extern declaration comes
 * first, and linking would then fail.
 */
#pragma once
// Every entity codec (see entity_codec.h), one per record type.

#include "platform/dxf/entity_codec.h"

extern const DxfEntityCodec kLineCodec;
extern const DxfEntityCodec kPointCodec;
extern const DxfEntityCodec kCircleCodec;
extern const DxfEntityCodec kArcCodec;
extern const DxfEntityCodec kEllipseCodec;
extern const DxfEntityCodec kLwPolylineCodec;
extern const DxfEntityCodec kPolylineCodec;
extern const DxfEntityCodec kPolyline3dCodec;
extern const DxfEntityCodec kInsertCodec;
extern const DxfEntityCodec kHatchCodec;
extern const DxfEntityCodec kMPolygonCodec;
extern const DxfEntityCodec kTextCodec;
extern const DxfEntityCodec kMlineCodec;
extern const DxfEntityCodec kTableCodec;
extern const DxfEntityCodec kRegionCodec;
extern const DxfEntityCodec kSplineCodec;
