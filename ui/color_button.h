#pragma once
// The colour button: a push button whose face shows the current colour, and
// the palette popup it opens (40 named colours in 8 columns, an "Automatic"
// cell above them and a "More Colors..." cell below, which opens the system
// colour dialog).
//
// Cells: 0 to 39 the palette colours row by row, CellDefault the "Automatic"
// cell, CellCustom the "More Colors..." cell, CellNone no cell.

#include <array>
#include <cstdint>

#include "platform/win/kit/window_impl.h"
#include "platform/win/types.h"

struct ColorPaletteEntry {
  COLORREF color;
  const wchar_t* name;
};

inline constexpr int PaletteColorCount = 40;
inline constexpr int PaletteColumns = 8;
inline constexpr int PaletteRows = (PaletteColorCount + PaletteColumns - 1) / PaletteColumns;
inline constexpr int PaletteCellSize = 18;

inline constexpr int CellNone = -1;
inline constexpr int CellCustom = -2;
inline constexpr int CellDefault = -3;

// The palette; the names are the cells' tooltips.
extern const std::array<ColorPaletteEntry, PaletteColorCount> ColorPalette;
// The colour dialog's custom colours, kept for the rest of the process.
extern COLORREF CustomColors[16];

// The three areas of the popup, in its client coordinates.
struct PaletteRects {
  RECT defaultCell{};
  RECT block{};
  RECT customCell{};
};

// The popup's areas for cell texts of that size (the larger extent of the
// present texts, each plus 10; 0 x 0 without texts) and the window's border
// sizes; `window` receives the window's size.
PaletteRects LayOutPaletteRects(SIZE textSize, bool hasDefaultText, bool hasCustomText, SIZE border, SIZE& window);

// The rectangle of colour cell `cell` (0 to 39).
RECT PaletteCellRect(const PaletteRects& rects, int cell);

// The cell under a point of the popup's client area.
int PaletteCellAt(const PaletteRects& rects, POINT point);

// The cell the keys Left (-1), Right (+1), Up (-8) and Down (+8) step to from
// `hovered`, passing over absent text cells.
int StepPaletteCell(int hovered, int step, bool hasDefaultText, bool hasCustomText);

// The cell framed as the current colour.
int CurrentColorCell(COLORREF current, bool hasDefaultText, bool hasCustomText);

// Moves the popup's window rectangle into the work area: left to end at its
// right edge, right to start at its left edge, and above the button (up by
// its own height and the button's) when it would pass the bottom.
RECT PlacePalettePopup(RECT window, const RECT& workArea, int buttonHeight);

// The current-colour cell's fill: per channel (207 x background + 48 x frame) >> 8.
COLORREF BlendMenuColors(COLORREF background, COLORREF frame);

// Sent with WM_NOTIFY to the button's parent; wParam is the button's id.
struct ColorButtonNotify {
  NMHDR hdr;
  std::int32_t valid;  // always 1
  COLORREF color;      // the current colour when sent
};

inline constexpr UINT ColorSelChange = 0x8000;
inline constexpr UINT ColorDropDown = 0x8001;
inline constexpr UINT ColorCloseUp = 0x8002;
inline constexpr UINT ColorSelEndOk = 0x8003;
inline constexpr UINT ColorSelEndCancel = 0x8004;

class CColorButton : public CWindowImpl<CColorButton, CWindow, CControlWinTraits> {
 public:
  CColorButton();
  ~CColorButton() override;
  CColorButton(const CColorButton&) = delete;
  CColorButton& operator=(const CColorButton&) = delete;

  // Takes over an existing push button and makes it owner-drawn.
  BOOL SubclassWindow(HWND button);
  // Repaints the face when the window exists.
  void SetCurrentColor(COLORREF color);
  // The cell texts; an absent or empty text removes its cell. Copies are kept.
  void SetDefaultText(const wchar_t* text);
  void SetCustomText(const wchar_t* text);
  bool HasUpperText() const;
  bool HasLowerText() const;

  BEGIN_MSG_MAP(CColorButton)
    MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
    MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
    MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
    REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnFaceClicked)
  ALT_MSG_MAP(1)
    MESSAGE_HANDLER(WM_PAINT, OnPopupPaint)
    MESSAGE_HANDLER(WM_QUERYNEWPALETTE, OnQueryNewPalette)
    MESSAGE_HANDLER(WM_PALETTECHANGED, OnPaletteChanged)
  END_MSG_MAP()

  // The current colour; CLR_DEFAULT for "Automatic". The owner reads it directly.
  COLORREF m_currentColor = CLR_DEFAULT;
  // Drawn in place of CLR_DEFAULT.
  COLORREF m_defaultColor = 0;

 private:
  LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled);
  LRESULT OnFaceClicked(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnPopupPaint(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnQueryNewPalette(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnPaletteChanged(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  void PaintFace(const DRAWITEMSTRUCT& item);
  void Notify(UINT code);
  bool RunPalettePopup();
  void LayOutPalette();
  void AddCellTips();
  int CellAtPoint(POINT point) const;
  void MoveHighlight(int cell);
  void PaintCell(HDC dc, int cell);
  RECT CellRect(int cell) const;
  void ReleasePopupResources();

  wchar_t* m_defaultText = nullptr;
  wchar_t* m_customText = nullptr;
  int m_mouseOver = 0;
  CContainedWindow m_popup;
  HWND m_tips = nullptr;
  int m_columns = PaletteColumns;
  int m_rows = PaletteRows;
  int m_colorCount = PaletteColorCount;
  HFONT m_font = nullptr;
  HPALETTE m_palette = nullptr;
  COLORREF m_popupColor = CLR_DEFAULT;
  SIZE m_border{};
  PaletteRects m_rects;
  BOOL m_flatMenu = FALSE;
  int m_cellWidth = PaletteCellSize;
  int m_cellHeight = PaletteCellSize;
  int m_hoverCell = CellNone;
  int m_currentCell = CellNone;
  int m_choiceMade = 0;
  COLORREF m_background = 0, m_frame = 0, m_hoverFill = 0, m_blend = 0, m_hoverText = 0, m_text = 0;
};
