#pragma once
// The cursor and the input point monitors. Whenever the cursor moves ("!hover
// x,y", or a point answered at a prompt, which is a click there), the editor
// computes the input point (the cursor snapped to the grid when SNAPMODE is
// on; object snaps are not computed here, so the object-snapped point is the
// computed one) and calls every monitor of the current document, in the
// order they were added.

#include "platform/ge/point3d.h"
#include "platform/rx/error_status.h"

class AcApDocument;

class AcEdInputPoint {
 public:
  // Bits of history().
  static constexpr int kGotDigitizerPoint = 0x1;
  static constexpr int kCyclingPoint = 0x40;

  AcEdInputPoint(AcApDocument* document, const AcGePoint3d& raw, const AcGePoint3d& computed, int history)
      : m_document(document), m_raw(raw), m_computed(computed), m_history(history) {}

  AcApDocument* document() const { return m_document; }
  bool pointComputed() const { return true; }
  // World coordinates.
  const AcGePoint3d& rawPoint() const { return m_raw; }
  const AcGePoint3d& computedPoint() const { return m_computed; }
  const AcGePoint3d& osnappedPoint() const { return m_computed; }
  int history() const { return m_history; }

 private:
  AcApDocument* m_document;
  AcGePoint3d m_raw;
  AcGePoint3d m_computed;
  int m_history;
};

class AcEdInputPointMonitor {
 public:
  virtual ~AcEdInputPointMonitor() = default;
  // Called for every cursor move while the monitor is added; the answer is
  // not looked at.
  virtual Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input) = 0;
};

class AcEdInputPointManager {
 public:
  // eDuplicateKey when the monitor is there already.
  Acad::ErrorStatus addPointMonitor(AcEdInputPointMonitor* monitor);
  // eKeyNotFound when it is not there.
  Acad::ErrorStatus removePointMonitor(AcEdInputPointMonitor* monitor);
};

namespace ed {

// Moves the cursor to a point of the user coordinate system and calls the
// monitors. A monitor that throws is reported on the command line; the
// others still run.
void MoveCursor(const AcGePoint3d& point);
// Where the cursor is (world coordinates); the origin until it first moves.
AcGePoint3d CursorPosition();
// The monitors added now, in order.
std::size_t PointMonitorCount();

}  // namespace ed
