#pragma once
// Transient graphics: entities drawn over the drawing in some viewports
// without being part of it. The manager only points at them; their owner
// erases them here before deleting them. The host program draws them into
// its pictures while they are shown (main-mode ones first, then the others,
// each in the order added).

#include <cstddef>
#include <vector>

class AcDbEntity;
using AcGiDrawable = AcDbEntity;

enum AcGiTransientDrawingMode : int {
  kAcGiMain = 0,
  kAcGiSprite = 1,
  kAcGiDirectShortTerm = 2,
  kAcGiHighlight = 3,
  kAcGiDirectTopmost = 4,
  kAcGiContrast = 5,
};

class AcGiTransientManager {
 public:
  // False when the drawable is null, shown already, or no viewport is named.
  bool addTransient(AcGiDrawable* drawable, AcGiTransientDrawingMode mode, int subDrawingMode,
                    const std::vector<int>& viewportNumbers);
  // Takes it out of the viewports named; it is gone once in none. False
  // when it is not shown.
  bool eraseTransient(AcGiDrawable* drawable, const std::vector<int>& viewportNumbers);
  // The drawable changed: it is drawn anew. False when it is not shown.
  bool updateTransient(AcGiDrawable* drawable, const std::vector<int>& viewportNumbers);
};

AcGiTransientManager* acgiGetTransientManager();

namespace ed {

struct TransientEntry {
  AcGiDrawable* drawable;
  AcGiTransientDrawingMode mode;
  int subDrawingMode;
  std::vector<int> viewports;
  std::size_t updates;  // how many times it was updated
};

// The transients shown in the viewport, in drawing order.
std::vector<TransientEntry> TransientsInViewport(int viewport);
std::size_t TransientCount();
// Forgets every transient (what a command left behind: it is not drawn again).
void ClearTransients();

}  // namespace ed
