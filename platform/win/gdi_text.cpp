/*
 * Lays out and draws text in a device context's current font. DrawTextW expands tabs, splits the
 * text at line ends, strips the & prefixes, wraps, shortens with an ellipsis and then either
 * measures the lines or places them; each stage works on the result of the one before. ExtTextOutW
 * draws one run at a given point, and TextOutW is a shorthand for it. Both ways end in DrawRun,
 * and widths come from Advance for the same font, so measuring and drawing agree.
 */
#include "platform/win/gdi_text.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/rx/utf8.h"
#include "platform/win/gdi_internal.h"

namespace {

using win::gdi::Advance;

// The underline index counts characters of the text after the prefixes are gone, so a step that
// cuts or splits the text must adjust it too.
struct Line {
  std::wstring text;
  int underline = -1;  // index of the character a prefix marks, -1 for none
};

int Width(const HFONT__* f, std::wstring_view text) { return static_cast<int>(std::lround(Advance(f, text))); }

// Draws one run with its top-left corner at (x, y), on the background colour in
// OPAQUE mode, with the font's underline and strike-out and the underline of a
// prefixed character.
void DrawRun(HDC__* dc, double x, double y, std::wstring_view text, int underline) {
  cairo_t* cr = dc->cr;
  if (!cr || text.empty()) return;
  const HFONT__* f = win::gdi::CurrentFont(dc);
  const TEXTMETRICW& m = f->metrics;
  const double width = Advance(f, text);
  const double thickness = std::fmax(1.0, std::round(f->em / 14));
  cairo_save(cr);
  // The background goes down first, or it would cover the glyphs. Its width is rounded up to take
  // in a fractional advance.
  if (dc->bkMode == OPAQUE) win::gdi::FillWithColor(dc, dc->bkColor, x, y, std::ceil(width), m.tmHeight);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_scaled_font(cr, f->font);
  win::gdi::SetSourceColor(cr, dc->textColor);
  // cairo places glyphs by their baseline, so the ascent is added to the top edge.
  cairo_move_to(cr, x, y + m.tmAscent);
  cairo_show_text(cr, Utf8FromWide(text).c_str());
  const double under = y + m.tmAscent + thickness;
  if (f->log.lfUnderline) cairo_rectangle(cr, x, under, width, thickness);
  // With y at 0 and an ascent of 12 the strike-out starts at 8, four above the baseline.
  if (f->log.lfStrikeOut) cairo_rectangle(cr, x, y + m.tmAscent - std::round(m.tmAscent / 3.0), width, thickness);
  if (underline >= 0 && underline < static_cast<int>(text.size())) {
    const double from = x + Advance(f, text.substr(0, underline));
    cairo_rectangle(cr, from, under, Advance(f, text.substr(underline, 1)), thickness);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// "&x" marks x, "&&" stands for "&".
Line StripPrefix(const std::wstring& text, bool hide) {
  Line line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) {
      // Stepping past the & makes the second of a pair plain text. "Save &As" becomes "Save As"
      // with underline 5; of several marks the last one wins.
      ++i;
      if (text[i] != L'&' && !hide) line.underline = static_cast<int>(line.text.size());
    } else if (text[i] == L'&') {
      // A single & at the very end is dropped.
      continue;
    }
    line.text += text[i];
  }
  return line;
}

// Breaks a line between words so that each part fits `width` (a single word
// wider than that keeps a part of its own).
std::vector<Line> Wrap(const HFONT__* f, const Line& line, int width) {
  std::vector<Line> parts;
  const std::wstring& s = line.text;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.size();
    if (Width(f, std::wstring_view(s).substr(start)) > width) {
      // The longest run of whole words from `start` that fits.
      std::size_t fit = std::wstring::npos;
      for (std::size_t space = s.find(L' ', start); space != std::wstring::npos; space = s.find(L' ', space + 1)) {
        // Breaking at a space right at the start would give an empty part.
        if (space == start) continue;
        if (Width(f, std::wstring_view(s).substr(start, space - start)) > width) break;
        // With room for just "one two", "one two three" ends with fit at 7, and the next part
        // starts at 8.
        fit = space;
      }
      if (fit == std::wstring::npos) fit = s.find(L' ', start + 1);  // one word wider than the line
      if (fit != std::wstring::npos) end = fit;
    }
    Line part{s.substr(start, end - start), -1};
    if (line.underline >= static_cast<int>(start) && line.underline < static_cast<int>(end))
      part.underline = line.underline - static_cast<int>(start);
    // Stored before the end test, so an empty line still yields one empty part and keeps its
    // height.
    parts.push_back(std::move(part));
    if (end >= s.size()) break;
    // Spaces at the break belong to neither part, and if only spaces follow, no empty part is
    // added.
    start = end;
    while (start < s.size() && s[start] == L' ') ++start;
    if (start >= s.size()) break;
  }
  return parts;
}

// Drops characters from the end until the rest fits together with the dots; if nothing fits, the
// dots alone remain, even when they are too wide. The underline goes when its character was cut.
void Ellipsize(const HFONT__* f, Line& line, int width) {
  if (Width(f, line.text) <= width) return;
  std::wstring s = line.text;
  while (!s.empty() && Width(f, s + L"...") > width) s.pop_back();
  line.text = s + L"...";
  if (line.underline >= static_cast<int>(s.size())) line.underline = -1;
}

std::wstring ExpandTabs(std::wstring s, bool expand) {
  std::wstring out;
  for (wchar_t c : s) {
    if (c != L'\t') {
      out += c;
    } else if (expand) {
      // Pads to the next multiple of 8 characters: after "ab" that is six spaces, after 8
      // characters a full eight.
      out.append(8 - out.size() % 8, L' ');
    } else {
      out += L' ';
    }
  }
  return out;
}

}  // namespace

int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format) {
  auto* d = win::gdi::As<HDC__>(dc);
  // Null text passes only with a count of 0, so wcslen below never gets a null pointer.
  if (!d || !rect || (!text && count != 0)) return 0;
  const std::wstring all = ExpandTabs(std::wstring(text ? text : L"", count < 0 ? std::wcslen(text) : count),
                                      format & DT_EXPANDTABS);
  const HFONT__* f = win::gdi::CurrentFont(d);
  const bool single = format & DT_SINGLELINE;
  const int width = rect->right - rect->left;

  std::vector<std::wstring> raw;
  if (single) {
    std::wstring s;
    for (wchar_t c : all)
      if (c != L'\r' && c != L'\n') s += c;
    raw.push_back(s);
  } else {
    std::wstring s;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == L'\r' || all[i] == L'\n') {
        raw.push_back(s);
        s.clear();
        // CR LF counts as one break; a CR or LF alone is a break too.
        if (all[i] == L'\r' && i + 1 < all.size() && all[i + 1] == L'\n') ++i;
      } else {
        s += all[i];
      }
    }
    raw.push_back(s);
  }

  std::vector<Line> lines;
  for (const std::wstring& r : raw) {
    Line line = format & DT_NOPREFIX ? Line{r, -1} : StripPrefix(r, format & DT_HIDEPREFIX);
    if (!single && (format & DT_WORDBREAK)) {
      for (Line& part : Wrap(f, line, width)) lines.push_back(std::move(part));
    } else {
      lines.push_back(std::move(line));
    }
  }
  // Runs after wrapping, so each wrapped line is shortened on its own.
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (Line& line : lines) Ellipsize(f, line, width);

  const int lineHeight = f->metrics.tmHeight;
  const int total = lineHeight * static_cast<int>(lines.size());
  // Left and top stay as they are. A word too long to wrap can make the rectangle wider than it
  // came in.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, Width(f, line.text));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int y = rect->top;
  // With top 10, bottom 40 and a line height of 16, y is 10 + (30 - 16) / 2 = 17 and the result is
  // 17 + 16 - 10 = 23. If DT_BOTTOM is set as well, it wins.
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  if (single && (format & DT_BOTTOM)) y = rect->bottom - lineHeight;
  if (d->cr) {
    cairo_save(d->cr);
    if (!(format & DT_NOCLIP)) {
      cairo_rectangle(d->cr, rect->left, rect->top, width, rect->bottom - rect->top);
      cairo_clip(d->cr);
    }
    int lineTop = y;
    for (const Line& line : lines) {
      const int w = Width(f, line.text);
      int x = rect->left;
      if (format & DT_CENTER) x = rect->left + (width - w) / 2;
      if (format & DT_RIGHT) x = rect->right - w;
      DrawRun(d, x, lineTop, line.text, line.underline);
      lineTop += lineHeight;
    }
    cairo_restore(d->cr);
    cairo_surface_flush(d->target);
  }
  return single && (format & (DT_VCENTER | DT_BOTTOM)) ? y + total - rect->top : total;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count,
                 const int* dx) {
  auto* d = win::gdi::As<HDC__>(dc);
  if (!d || (!text && count > 0)) return FALSE;
  // Without a cairo context nothing is drawn, which still counts as success.
  if (!d->cr) return TRUE;
  cairo_save(d->cr);
  if (rect && (options & ETO_OPAQUE))
    win::gdi::FillWithColor(d, d->bkColor, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  if (rect && (options & ETO_CLIPPED)) {
    cairo_rectangle(d->cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_clip(d->cr);
  }
  const std::wstring_view run(text ? text : L"", count);
  if (!dx) {
    DrawRun(d, x, y, run, -1);
  } else {
    double at = x;
    for (std::size_t i = 0; i < run.size(); ++i) {
      DrawRun(d, at, y, run.substr(i, 1), -1);
      // dx needs count entries: from x = 5, advances of 10 and 12 put the characters at 5 and 15.
      at += dx[i];
    }
  }
  cairo_restore(d->cr);
  cairo_surface_flush(d->target);
  return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, const wchar_t* text, int count) {
  // A negative count would become a huge unsigned one in the cast below.
  if (count < 0) return FALSE;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
