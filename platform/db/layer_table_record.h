#pragma once
// A layer: its colour and its on, frozen, locked and hidden flags. A new
// layer is on, thawed, unlocked, shown, colour 7.

#include "platform/db/color.h"
#include "platform/db/symbol_table.h"

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  ORVELLE_RX_DECLARE(AcDbLayerTableRecord)
  AcDbLayerTableRecord();

  bool isOff() const { return m_off; }
  Acad::ErrorStatus setIsOff(bool off);
  bool isFrozen() const { return m_frozen; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isLocked() const { return m_locked; }
  Acad::ErrorStatus setIsLocked(bool locked);
  bool isHidden() const { return m_hidden; }
  Acad::ErrorStatus setIsHidden(bool hidden);

  AcCmColor color() const { return m_color; }
  Acad::ErrorStatus setColor(const AcCmColor& color);

 protected:
  AcDbLayerTableRecord(const AcDbLayerTableRecord&) = delete;
  // Layer "0" and the current layer stay.
  Acad::ErrorStatus subErase(bool erasing) override;

 private:
  AcCmColor m_color;
  bool m_off = false;
  bool m_frozen = false;
  bool m_locked = false;
  bool m_hidden = false;
};
