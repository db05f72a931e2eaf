#pragma once
// A picture of a block of a drawing (model space by default) as a PNG file:
// its entities seen from above (world x to the right, y up), fitted to their
// extents with a small margin, on a plain white background. Curves, polylines
// with bulges and widths, solid hatches with their islands (even-odd),
// entities of block references, text, and colours by index, true colour, by
// layer and by block. Entities on layers that are off or frozen, and invisible
// ones, are left out.
//
// extra: entities in no database drawn on top of the block's (the preview's
// transients), and counted in the extents.

#include <string>
#include <vector>

#include "platform/db/object_id.h"

class AcDbDatabase;
class AcDbEntity;

// False, with a message in error when given, for a size outside 1 to 16384
// pixels, a block that is not there, or a file that cannot be written. The
// file is written whole or not at all.
bool SavePicture(AcDbObjectId block, const std::string& path, int width, int height,
                 const std::vector<const AcDbEntity*>& extra = {}, std::string* error = nullptr);
bool SavePicture(AcDbDatabase* db, const std::string& path, int width, int height,
                 const std::vector<const AcDbEntity*>& extra = {}, std::string* error = nullptr);

// The world extents (x0, y0, x1, y1) a picture of the block fits to; false
// when it draws nothing.
bool PictureExtents(AcDbObjectId block, double extents[4], const std::vector<const AcDbEntity*>& extra = {});
