#pragma once
// A database made in memory has no DXF outline to be written by. This gives
// it the outline of a new R2018 drawing: the header, the tables and objects
// the format needs around what the database models (viewport, line types,
// text style, application id, dimension style, the two layouts).

class AcDbDatabase;

void AdoptNewDrawingRecord(AcDbDatabase& db);
