#include "platform/dxf/new_drawing.h"

void AdoptNewDrawingRecord(AcDbDatabase&) {}
