/*
 * Carries the settings of one view as independent values, with the name coming from the symbol
 * table record it extends. A setter stores its value only when assertWriteEnabled allows it and
 * returns nothing, so a caller learns of a dropped change only by reading the value back. Values
 * are kept as given, with no range check and no adjustment of related fields.
 */
#pragma once
// A named view: what a viewport shows. Made by a command to hand to the
// editor (acedSetCurrentView); the drawing's own view table is kept by the
// DXF layer as read.

#include "platform/db/symbol_table.h"
#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class AcDbViewTableRecord : public AcDbSymbolTableRecord {
 public:
  ORVELLE_DB_DECLARE(AcDbViewTableRecord)
  AcDbViewTableRecord() = default;

  // In the display coordinate system of the view.
  AcGePoint2d centerPoint() const { return m_center; }
  void setCenterPoint(const AcGePoint2d& center) { if (assertWriteEnabled()) m_center = center; }
  double height() const { return m_height; }
  void setHeight(double height) { if (assertWriteEnabled()) m_height = height; }
  double width() const { return m_width; }
  void setWidth(double width) { if (assertWriteEnabled()) m_width = width; }
  AcGePoint3d target() const { return m_target; }
  void setTarget(const AcGePoint3d& target) { if (assertWriteEnabled()) m_target = target; }
  // From the target towards the eye.
  AcGeVector3d viewDirection() const { return m_direction; }
  // Stored with its length, so a reader that needs a unit vector must normalize it.
  void setViewDirection(const AcGeVector3d& direction) { if (assertWriteEnabled()) m_direction = direction; }
  double viewTwist() const { return m_twist; }
  // Kept as given, not brought into a single turn.
  void setViewTwist(double angle) { if (assertWriteEnabled()) m_twist = angle; }
  double lensLength() const { return m_lens; }
  void setLensLength(double length) { if (assertWriteEnabled()) m_lens = length; }
  double frontClipDistance() const { return m_front; }
  // Sets the distance alone; whether the front plane clips is the separate flag of
  // setFrontClipEnabled. The back plane is split the same way.
  void setFrontClipDistance(double distance) { if (assertWriteEnabled()) m_front = distance; }
  double backClipDistance() const { return m_back; }
  void setBackClipDistance(double distance) { if (assertWriteEnabled()) m_back = distance; }
  bool perspectiveEnabled() const { return m_perspective; }
  void setPerspectiveEnabled(bool enabled) { if (assertWriteEnabled()) m_perspective = enabled; }
  bool frontClipEnabled() const { return m_frontOn; }
  void setFrontClipEnabled(bool enabled) { if (assertWriteEnabled()) m_frontOn = enabled; }
  bool backClipEnabled() const { return m_backOn; }
  void setBackClipEnabled(bool enabled) { if (assertWriteEnabled()) m_backOn = enabled; }
  bool frontClipAtEye() const { return m_frontAtEye; }
  void setFrontClipAtEye(bool atEye) { if (assertWriteEnabled()) m_frontAtEye = atEye; }

 protected:
  AcDbViewTableRecord(const AcDbViewTableRecord&) = default;

 private:
  AcGePoint2d m_center;
  double m_height = 1.0;
  double m_width = 1.0;
  AcGePoint3d m_target;
  // The eye lies along +Z from the target by default, so a new view looks down on the XY plane.
  AcGeVector3d m_direction = AcGeVector3d::kZAxis;
  double m_twist = 0.0;
  // Held whether or not perspective is on; neither setter touches the other's field.
  double m_lens = 50.0;
  double m_front = 0.0;
  double m_back = 0.0;
  bool m_perspective = false;
  bool m_frontOn = false;
  bool m_backOn = false;
  // True from the start although front clipping itself starts off.
  bool m_frontAtEye = true;
};
