#include "platform/dxf/record_merge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/dxf/values.h"

namespace {

// A record cut into its parts: the head (type, handle, 102 groups, owner and,
// in R12 files, everything), one section per subclass marker, and the
// extended data from the first 1001 pair on.
struct Section {
  std::string_view marker;  // "" for the head
  std::size_t begin, end;   // the pairs after the marker
  bool head = false;        // not a subclass, even one marked by an empty 100 pair
};

bool SameKind(const Section& a, const Section& b) { return a.head == b.head && a.marker == b.marker; }

std::vector<Section> Split(const DxfRawRecord& r, std::size_t& xdata) {
  xdata = r.size();
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r.code(i) == 1001) {
      xdata = i;
      break;
    }
  std::vector<Section> out;
  std::size_t i = 0;
  while (i < xdata && r.code(i) != 100) ++i;
  out.push_back({"", 0, i, true});
  while (i < xdata) {
    Section s{r.value(i), i + 1, i + 1};
    for (++i; i < xdata && r.code(i) != 100;) ++i;
    s.end = i;
    out.push_back(s);
  }
  return out;
}

bool SameValue(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Numbers that differ only by rounding (degrees to radians and back, a
  // point to world coordinates and back) are the same number.
  auto da = ParseDxfDouble(a), db = ParseDxfDouble(b);
  if (da && db) return std::fabs(*da - *db) <= 4e-15 * std::max({1.0, std::fabs(*da), std::fabs(*db)});
  auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  return trim(a) == trim(b);
}

bool Contains(const std::vector<int>& v, int code) { return std::find(v.begin(), v.end(), code) != v.end(); }

bool OpensGroup(const DxfRawRecord& r, std::size_t i) {
  return r.code(i) == 102 && !r.value(i).empty() && r.value(i)[0] == '{';
}

// The end of the 102 group that opens at pair i ("{NAME" ... "}").
std::size_t GroupEnd(const DxfRawRecord& r, std::size_t i, std::size_t limit) {
  for (std::size_t j = i + 1; j < limit; ++j)
    if (r.code(j) == 102 && r.value(j).find('}') != std::string_view::npos) return j + 1;
  return limit;
}

// The pairs of a section as (index) lists: owned ones, kept ones, and the
// 102 groups (head only) as ranges.
struct Sorted {
  std::vector<std::size_t> owned, kept;
  std::vector<std::pair<std::size_t, std::size_t>> groups;
};

Sorted Sort(const DxfRawRecord& r, const Section& s, const std::vector<int>& owned, bool whole) {
  Sorted out;
  for (std::size_t i = s.begin; i < s.end;) {
    if (s.head && OpensGroup(r, i)) {
      std::size_t e = GroupEnd(r, i, s.end);
      out.groups.emplace_back(i, e);
      i = e;
      continue;
    }
    (whole || Contains(owned, r.code(i)) ? out.owned : out.kept).push_back(i);
    ++i;
  }
  return out;
}

bool SamePairs(const DxfRawRecord& a, const std::vector<std::size_t>& ai, const DxfRawRecord& b,
               const std::vector<std::size_t>& bi) {
  if (ai.size() != bi.size()) return false;
  for (std::size_t k = 0; k < ai.size(); ++k)
    if (a.code(ai[k]) != b.code(bi[k]) || !SameValue(a.value(ai[k]), b.value(bi[k]))) return false;
  return true;
}

bool SameRange(const DxfRawRecord& a, std::pair<std::size_t, std::size_t> ar, const DxfRawRecord& b,
               std::pair<std::size_t, std::size_t> br) {
  if (ar.second - ar.first != br.second - br.first) return false;
  for (std::size_t k = 0; k < ar.second - ar.first; ++k)
    if (a.code(ar.first + k) != b.code(br.first + k) || !SameValue(a.value(ar.first + k), b.value(br.first + k)))
      return false;
  return true;
}

}  // namespace

DxfRawRecord MergeDxfRecord(const DxfRawRecord& fresh, const DxfRawRecord& old, std::span<const DxfOwnedCodes> owned) {
  std::size_t fx, ox;
  const std::vector<Section> fs = Split(fresh, fx), os = Split(old, ox);
  DxfRawRecord out;
  out.reserve(fresh.size() + old.size(), fresh.textBytes() + old.textBytes());
  bool same = true;

  auto ownedCodes = [&](const Section& s) {
    for (const DxfOwnedCodes& oc : owned)
      if (oc.marker == s.marker) {
        std::vector<int> codes = oc.codes;
        // The head's type, handle and owner are always the fresh record's.
        if (s.head) codes.insert(codes.end(), {0, 5, 105, 330});
        return codes;
      }
    std::vector<int> codes;
    for (std::size_t i = s.begin; i < s.end; ++i)
      if (fresh.code(i) != 102) codes.push_back(fresh.code(i));
    return codes;
  };
  auto knownToFresh = [&](const Section& o) {
    for (const Section& s : fs)
      if (SameKind(s, o)) return true;
    return false;
  };
  // An old record laid out otherwise than the fresh one (a subclass of the
  // fresh record missing from it: data under another marker, or none) keeps
  // only the pairs no fresh subclass owns, wherever they stand.
  bool sameLayout = true;
  for (const Section& f : fs) {
    bool found = false;
    for (const Section& o : os) found = found || SameKind(o, f);
    sameLayout = sameLayout && found;
  }
  std::vector<int> allOwned;
  if (!sameLayout)
    for (const Section& f : fs) {
      std::vector<int> codes = ownedCodes(f);
      for (std::size_t i = f.begin; i < f.end; ++i) codes.push_back(fresh.code(i));
      allOwned.insert(allOwned.end(), codes.begin(), codes.end());
    }
  std::vector<bool> used(os.size(), false);
  // Later parts of a subclass whose marker stands more than once: written
  // where they stood, without the pairs the fresh subclass owns.
  std::vector<bool> later(os.size(), false), laterWhole(os.size(), false);
  std::vector<std::vector<int>> laterCodes(os.size());
  auto emitOld = [&](std::size_t j) {
    // A subclass the fresh record does not write but whose codes the writer
    // owns (the reader takes them from there too) keeps only the others.
    const DxfOwnedCodes* listed = nullptr;
    for (const DxfOwnedCodes& oc : owned)
      if (oc.marker == os[j].marker && !os[j].head) listed = &oc;
    out.add(100, os[j].marker);
    for (std::size_t i = os[j].begin; i < os[j].end; ++i) {
      if (later[j] && (laterWhole[j] || Contains(laterCodes[j], old.code(i)))) continue;
      if (!sameLayout && Contains(allOwned, old.code(i))) continue;
      if (listed && (listed->whole || Contains(listed->codes, old.code(i)))) continue;
      out.add(old.code(i), old.value(i));
    }
    used[j] = true;
  };

  std::size_t nextOld = 0;
  for (const Section& f : fs) {
    // A marker that stands more than once in the old record: the reader took
    // the pairs of every such section as one subclass, so the fresh one holds
    // their owned pairs (else the old copy would be read again beside them).
    std::vector<std::size_t> matches;
    for (std::size_t j = 0; j < os.size(); ++j)
      if (!used[j] && !later[j] && SameKind(os[j], f)) matches.push_back(j);
    std::vector<int> codes = ownedCodes(f);
    if (!sameLayout) codes.insert(codes.end(), allOwned.begin(), allOwned.end());
    bool whole = false;
    for (const DxfOwnedCodes& oc : owned) whole = whole || (oc.marker == f.marker && oc.whole);
    if (matches.empty()) {
      same = false;
    } else {
      // Subclasses the fresh record does not know, that stood before this one.
      for (std::size_t j = nextOld; j < matches.front(); ++j)
        if (!used[j] && (!knownToFresh(os[j]) || later[j])) emitOld(j);
      nextOld = matches.front() + 1;
      used[matches.front()] = true;
      for (std::size_t k = 1; k < matches.size(); ++k) {
        later[matches[k]] = true;
        laterCodes[matches[k]] = codes;
        laterWhole[matches[k]] = whole;
      }
    }
    const Sorted fsort = Sort(fresh, f, codes, whole);
    Sorted osort;
    for (std::size_t k = 0; k < matches.size(); ++k) {
      Sorted part = Sort(old, os[matches[k]], codes, whole);
      osort.owned.insert(osort.owned.end(), part.owned.begin(), part.owned.end());
      if (k == 0) {
        osort.kept = std::move(part.kept);
        osort.groups = std::move(part.groups);
      }
    }

    if (!f.head) out.add(100, f.marker);
    // Old 102 groups that the fresh record does not bring go right after the
    // handle, where the format has them.
    std::vector<std::pair<std::size_t, std::size_t>> oldGroups;
    for (auto g : osort.groups) {
      bool replaced = false;
      for (auto h : fsort.groups)
        if (fresh.value(h.first) == old.value(g.first)) {
          replaced = true;
          if (!SameRange(fresh, h, old, g)) same = false;
        }
      if (!replaced) oldGroups.push_back(g);
    }
    if (fsort.groups.size() != osort.groups.size() - oldGroups.size()) same = false;
    bool groupsDone = oldGroups.empty();
    for (std::size_t i = f.begin; i < f.end; ++i) {
      if (!groupsDone && i > f.begin && fresh.code(i - 1) != 0 && fresh.code(i) != 5 && fresh.code(i) != 105) {
        for (auto [b, e] : oldGroups)
          for (std::size_t k = b; k < e; ++k) out.add(old.code(k), old.value(k));
        groupsDone = true;
      }
      out.add(fresh.code(i), fresh.value(i));
    }
    if (!groupsDone)
      for (auto [b, e] : oldGroups)
        for (std::size_t k = b; k < e; ++k) out.add(old.code(k), old.value(k));
    for (std::size_t i : osort.kept) out.add(old.code(i), old.value(i));
    if (!fsort.kept.empty()) {
      // Pairs the fresh record holds outside the owned list still count.
      std::vector<std::size_t> fo = fsort.owned;
      fo.insert(fo.end(), fsort.kept.begin(), fsort.kept.end());
      std::sort(fo.begin(), fo.end());
      if (!SamePairs(fresh, fo, old, osort.owned)) same = false;
    } else if (!SamePairs(fresh, fsort.owned, old, osort.owned)) {
      same = false;
    }
  }
  for (std::size_t j = 0; j < os.size(); ++j)
    if (!used[j]) emitOld(j);

  // Extended data is the old record's: the database does not model it.
  for (std::size_t i = ox; i < old.size(); ++i) out.add(old.code(i), old.value(i));
  if (fx < fresh.size()) same = false;
  for (std::size_t i = fx; i < fresh.size(); ++i) out.add(fresh.code(i), fresh.value(i));
  return same ? old : out;
}
