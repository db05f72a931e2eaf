/*
 * Holds the system variables in a table keyed by upper-case name and converts their values to and
 * from result buffers and typed text. Lookups go through Find, which copies an entry out under the
 * lock; Read adds the current view's values for read-only variables. Writes end in Store, which
 * checks the range before it changes the table. SetVariableFromText builds a result buffer and
 * calls acedSetVar, so typed and programmed values meet the same checks.
 */
#include "platform/ed/system_variables.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "platform/ed/script_line.h"
#include "platform/ed/text_case.h"
#include "platform/ed/view.h"

namespace {

enum class Kind { Short, Real, Point2, Point3 };

// A Short and a Real use value[0] alone, and a Point2 keeps value[2] at 0.
struct Variable {
  Kind kind;
  bool readOnly;
  double low, high;  // range of a Short; a Point2 must be positive when low > 0
  double value[3];
};

// The empty values of the read-only entries are filled in by FillFromView when read. CVPORT has no
// branch there and keeps its 2.
std::map<std::wstring, Variable> Defaults() {
  return {
      {L"CMDECHO", {Kind::Short, false, 0, 1, {1}}},
      {L"SNAPMODE", {Kind::Short, false, 0, 1, {0}}},
      {L"SNAPUNIT", {Kind::Point2, false, 1, 0, {0.5, 0.5}}},
      {L"SNAPBASE", {Kind::Point2, false, 0, 0, {0, 0}}},
      {L"OSMODE", {Kind::Short, false, 0, 32767, {4133}}},
      {L"CVPORT", {Kind::Short, true, 0, 0, {2}}},
      {L"SCREENSIZE", {Kind::Point2, true, 0, 0, {}}},
      {L"VIEWSIZE", {Kind::Real, true, 0, 0, {}}},
      {L"VIEWCTR", {Kind::Point3, true, 0, 0, {}}},
      {L"VIEWDIR", {Kind::Point3, true, 0, 0, {}}},
      {L"TARGET", {Kind::Point3, true, 0, 0, {}}},
      {L"VIEWMODE", {Kind::Short, true, 0, 0, {}}},
      {L"LENSLENGTH", {Kind::Real, true, 0, 0, {}}},
      {L"FRONTZ", {Kind::Real, true, 0, 0, {}}},
      {L"BACKZ", {Kind::Real, true, 0, 0, {}}},
      {L"VIEWTWIST", {Kind::Real, true, 0, 0, {}}},
  };
}

struct Table {
  std::mutex mutex;
  std::map<std::wstring, Variable> variables = Defaults();
};

Table& Variables() {
  static Table t;
  return t;
}

// The view variables are read from the view each time.
void FillFromView(const std::wstring& name, Variable& v) {
  // The name must be the upper-case key from Find, as the comparisons are exact. For VIEWMODE the
  // flags add up: perspective with front clipping on, back clipping off and the front plane not at
  // the eye gives 1 + 2 + 16 = 19.
  const ed::View view = ed::CurrentView();
  // Components left out become 0, so nothing of the table's copy shows through.
  auto set = [&v](double a, double b = 0, double c = 0) {
    v.value[0] = a;
    v.value[1] = b;
    v.value[2] = c;
  };
  if (name == L"SCREENSIZE") {
    const ed::ScreenSize s = ed::CurrentScreenSize();
    set(s.width, s.height);
  } else if (name == L"VIEWSIZE") {
    set(view.height);
  } else if (name == L"VIEWCTR") {
    // Kept in user coordinates, which are the world's here.
    const AcGePoint3d c = AcGePoint3d(view.center.x, view.center.y, 0.0).transformBy(ed::DisplayToWorld(view));
    set(c.x, c.y, c.z);
  } else if (name == L"VIEWDIR") {
    set(view.direction.x, view.direction.y, view.direction.z);
  } else if (name == L"TARGET") {
    set(view.target.x, view.target.y, view.target.z);
  } else if (name == L"VIEWMODE") {
    set((view.perspective ? 1 : 0) | (view.frontClipOn ? 2 : 0) | (view.backClipOn ? 4 : 0) |
        (view.frontClipAtEye ? 0 : 16));
  } else if (name == L"LENSLENGTH") {
    set(view.lensLength);
  } else if (name == L"FRONTZ") {
    set(view.frontClip);
  } else if (name == L"BACKZ") {
    set(view.backClip);
  } else if (name == L"VIEWTWIST") {
    set(view.twist);
  }
}

// Gives out a copy, so the caller can work on v without the lock. The key is set even when the
// name is unknown.
bool Find(std::wstring_view name, std::wstring& key, Variable& v) {
  key = ed::ToUpper(name);
  Table& t = Variables();
  std::lock_guard lock(t.mutex);
  auto it = t.variables.find(key);
  if (it == t.variables.end()) return false;
  v = it->second;
  return true;
}

bool Store(const std::wstring& key, const double value[3]) {
  Table& t = Variables();
  std::lock_guard lock(t.mutex);
  // at() throws for an unknown key, so the key must come from a successful Find.
  Variable& v = t.variables.at(key);
  // SNAPMODE, with its range 0 to 1, takes 0 and 1 and refuses 2 and 0.5.
  if (v.kind == Kind::Short && (value[0] < v.low || value[0] > v.high || value[0] != std::floor(value[0])))
    return false;
  // SNAPUNIT has low 1 and so refuses "0,0.5"; SNAPBASE has low 0 and takes zero and negative
  // coordinates.
  if (v.kind == Kind::Point2 && v.low > 0 && !(value[0] > 0 && value[1] > 0)) return false;
  for (int i = 0; i < 3; ++i) v.value[i] = value[i];
  return true;
}

bool Read(std::wstring_view name, std::wstring& key, Variable& v) {
  if (!Find(name, key, v)) return false;
  // The view is read after Find has released the lock, and only the copy changes; the table never
  // holds view values.
  if (v.readOnly) FillFromView(key, v);
  return true;
}

}  // namespace

int acedGetVar(const wchar_t* name, resbuf* result) {
  std::wstring key;
  Variable v;
  if (!name || !result || !Read(name, key, v)) return RTERROR;
  // The answer is a single buffer, so a caller whose buffer headed a chain must keep the rest of
  // the chain itself.
  result->rbnext = nullptr;
  switch (v.kind) {
    case Kind::Short:
      result->restype = RTSHORT;
      result->resval.rint = static_cast<short>(v.value[0]);
      break;
    case Kind::Real:
      result->restype = RTREAL;
      result->resval.rreal = v.value[0];
      break;
    case Kind::Point2:
    case Kind::Point3:
      result->restype = v.kind == Kind::Point2 ? RTPOINT : RT3DPOINT;
      for (int i = 0; i < 3; ++i) result->resval.rpoint[i] = v.kind == Kind::Point2 && i == 2 ? 0.0 : v.value[i];
      break;
  }
  return RTNORM;
}

int acedSetVar(const wchar_t* name, const resbuf* value) {
  std::wstring key;
  Variable v;
  if (!name || !value || !Find(name, key, v) || v.readOnly) return RTERROR;
  double number[3] = {0, 0, 0};
  switch (v.kind) {
    case Kind::Short:
    case Kind::Real:
      // A Short takes only integer buffers, so an RTREAL of 1.0 is refused. An RTLONG is held as a
      // double, so 70000 reaches the range check whole instead of wrapping into a short.
      if (value->restype == RTSHORT) number[0] = value->resval.rint;
      else if (value->restype == RTLONG) number[0] = value->resval.rlong;
      else if (v.kind == Kind::Real && (value->restype == RTREAL || value->restype == RTANG))
        number[0] = value->resval.rreal;
      else return RTERROR;
      break;
    case Kind::Point2:
    case Kind::Point3:
      if (value->restype != RTPOINT && value->restype != RT3DPOINT) return RTERROR;
      for (int i = 0; i < 3; ++i) number[i] = value->resval.rpoint[i];
      if (v.kind == Kind::Point2) number[2] = 0.0;
      break;
  }
  // SNAPBASE has no range to stop an infinity or NaN, so they are refused here for all kinds.
  for (double n : number)
    if (!std::isfinite(n)) return RTERROR;
  return Store(key, number) ? RTNORM : RTERROR;
}

namespace ed {

int IntegerVariable(std::wstring_view name) {
  std::wstring key;
  Variable v;
  // For a Real the cast cuts the fraction off: 2.9 gives 2.
  return Read(name, key, v) ? static_cast<int>(v.value[0]) : 0;
}

AcGePoint3d PointVariable(std::wstring_view name) {
  std::wstring key;
  Variable v;
  if (!Read(name, key, v)) return AcGePoint3d::kOrigin;
  return AcGePoint3d(v.value[0], v.value[1], v.value[2]);
}

bool IsSettableVariable(std::wstring_view name) {
  std::wstring key;
  Variable v;
  return Find(name, key, v) && !v.readOnly;
}

std::wstring VariableText(std::wstring_view name) {
  std::wstring key;
  Variable v;
  if (!Read(name, key, v)) return {};
  wchar_t buffer[128];
  switch (v.kind) {
    case Kind::Short: std::swprintf(buffer, 128, L"%d", static_cast<int>(v.value[0])); break;
    case Kind::Real: std::swprintf(buffer, 128, L"%.4f", v.value[0]); break;
    case Kind::Point2: std::swprintf(buffer, 128, L"%.4f,%.4f", v.value[0], v.value[1]); break;
    case Kind::Point3: std::swprintf(buffer, 128, L"%.4f,%.4f,%.4f", v.value[0], v.value[1], v.value[2]); break;
  }
  return buffer;
}

std::wstring SetVariableFromText(std::wstring_view name, std::wstring_view text) {
  std::wstring key;
  Variable v;
  if (!Find(name, key, v) || v.readOnly) return L"Cannot set " + ToUpper(name) + L".";
  resbuf value;
  if (v.kind == Kind::Point2 || v.kind == Kind::Point3) {
    const auto p = ParsePoint(text);
    if (!p) return L"Requires a point.";
    // A typed z is accepted for a two-dimensional variable and then dropped by acedSetVar: "1,2,3"
    // for SNAPBASE stores 1,2.
    value.restype = RT3DPOINT;
    value.resval.rpoint[0] = p->x;
    value.resval.rpoint[1] = p->y;
    value.resval.rpoint[2] = p->z;
  } else {
    const auto n = ParseNumber(text);
    if (!n) return L"Requires a number.";
    if (v.kind == Kind::Short) {
      // The bound must come before the cast below: 40000 does not fit a short.
      if (*n != std::floor(*n) || std::abs(*n) > 32767) return L"Requires an integer.";
      value.restype = RTSHORT;
      value.resval.rint = static_cast<short>(*n);
    } else {
      value.restype = RTREAL;
      value.resval.rreal = *n;
    }
  }
  // The variable's own range is checked only in this call: -5 for OSMODE passes the test above and
  // is refused here with "between 0 and 32767".
  if (acedSetVar(key.c_str(), &value) != RTNORM) {
    if (v.kind == Kind::Short)
      return L"Requires an integer between " + std::to_wstring(static_cast<int>(v.low)) + L" and " +
             std::to_wstring(static_cast<int>(v.high)) + L".";
    return L"Value out of range.";
  }
  return {};
}

void ResetVariables() {
  Table& t = Variables();
  std::lock_guard lock(t.mutex);
  // The whole map is replaced, which is fine for readers since Find gives them copies, not
  // references.
  t.variables = Defaults();
}

}  // namespace ed
