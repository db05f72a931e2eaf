// Block explode against a peer: the drawing is written as DXF and Debian's
// ezdxf flattens its references into world-coordinate entities; every point
// it gives must lie on one of our parts of the same kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "parts.h"
#include "platform/db/arc.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/circle.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/dxf/dxf_out.h"
#include "support/protocol_guard.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Prints one line per entity: the type, then x y z triples, written with %r so that no digits are
// lost. Curves are sampled along their length, lines at both ends and the middle, but polylines
// only at their vertices. Other types are skipped.
const char* kFlatten = R"(
import sys, ezdxf
from ezdxf import disassemble
doc = ezdxf.readfile(sys.argv[1])
for e in disassemble.recursive_decompose(doc.modelspace()):
    t = e.dxftype()
    if t == 'LINE': pts = [e.dxf.start, e.dxf.end, (e.dxf.start + e.dxf.end) * 0.5]
    elif t == 'ARC': pts = list(e.vertices(e.angles(7)))
    elif t == 'CIRCLE': pts = list(e.vertices([0, 50, 100, 150, 200, 250, 300]))
    elif t == 'ELLIPSE': pts = list(e.vertices(e.params(7)))
    elif t == 'LWPOLYLINE': pts = list(e.vertices_in_wcs())
    else: continue
    print(t, ' '.join('%r %r %r' % (v.x, v.y, v.z) for v in pts))
)";

struct RefereeEntity {
  std::string type;
  std::vector<AcGePoint3d> points;
};

// ezdxf's flattened model space, or nothing when it is not there.
std::vector<RefereeEntity> Flatten(const std::string& dxf, bool& available) {
  // Exit status 0 means that Python ran and found the module. The flag lets the caller tell a
  // missing ezdxf, which skips the test, from a script that printed nothing, which fails it.
  available = std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") == 0;
  std::vector<RefereeEntity> out;
  if (!available) return out;
  // The process id keeps test processes running side by side from sharing a script.
  const std::string script =
      (std::filesystem::temp_directory_path() / ("orvelle_flatten_" + std::to_string(getpid()) + ".py")).string();
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fputs(kFlatten, f);
    std::fclose(f);
  }
  const std::string cmd = "/usr/bin/python3 " + script + " " + dxf;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  std::string text;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  pclose(pipe);
  // pclose has waited for Python to end, so the script is no longer needed.
  std::filesystem::remove(script);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    RefereeEntity e;
    words >> e.type;
    double x, y, z;
    while (words >> x >> y >> z) e.points.emplace_back(x, y, z);
    out.push_back(e);
  }
  return out;
}

// Gives the names the script prints, so both sides can be compared as strings. A kind not listed
// becomes "?", which the script never prints, and so shows up as a mismatch in the counts.
std::string DxfName(const AcDbEntity* e) {
  if (AcDbLine::cast(e)) return "LINE";
  if (AcDbArc::cast(e)) return "ARC";
  if (AcDbCircle::cast(e)) return "CIRCLE";
  if (AcDbPolyline::cast(e)) return "LWPOLYLINE";
  if (e->isA()->name() == std::wstring(L"AcDbEllipse")) return "ELLIPSE";
  return "?";
}

class ExplodeReferee : public DrawingTest {
 protected:
  // Takes over the entities: each is appended to the block and closed, so callers must not use the
  // pointers afterwards. The base is the block point that lands on a reference's insertion point.
  AcDbObjectId addBlock(const wchar_t* name, const AcGePoint3d& base, std::vector<AcDbEntity*> entities) {
    AcDbBlockTable* blocks = nullptr;
    m_db.getBlockTable(blocks, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    block->setOrigin(base);
    AcDbObjectId id;
    blocks->add(id, block);
    for (AcDbEntity* e : entities) {
      block->appendAcDbEntity(e);
      e->close();
    }
    block->close();
    blocks->close();
    return id;
  }
  // The reference is not in the database yet; the caller must append it to a block or to model
  // space, and close it.
  static AcDbBlockReference* reference(AcDbObjectId block, AcGePoint3d at, AcGeScale3d scale, double rotation,
                                       AcGeVector3d normal = AcGeVector3d::kZAxis) {
    auto* ref = new AcDbBlockReference(at, block);
    ref->setNormal(normal);
    ref->setScaleFactors(scale);
    ref->setRotation(rotation);
    return ref;
  }
};

// Under a non-uniform scale at one level, and nested with shapes kept. (Not
// nested under a non-uniform scale: ezdxf 0.18 multiplies the scale factors
// of a turned nested reference without turning them with it; the hand
// referee of explode_test covers that case.)
TEST_F(ExplodeReferee, ReferencesAgreeWithEzdxf) {
  auto* pline = new AcDbPolyline;
  // Bulge is the tangent of a quarter of the arc's angle, so 0.6 turns through about 124 degrees.
  // The polyline is open, so the -0.4 on its last vertex starts no segment: the shape is one arc
  // and one line.
  pline->addVertexAt(0, AcGePoint2d(0, 0), 0.6);
  pline->addVertexAt(1, AcGePoint2d(3, 0));
  pline->addVertexAt(2, AcGePoint2d(3, 2), -0.4);
  AcDbObjectId inner = addBlock(L"Inner", AcGePoint3d(0.5, 0, 0),
                                {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 1, 0)),
                                 new AcDbCircle(AcGePoint3d(2, 2, 0), AcGeVector3d::kZAxis, 1),
                                 new AcDbArc(AcGePoint3d(-1, 1, 0), 1.5, 0.2, 2.5), pline});
  // Holds the inner block twice, once stretched and turned, once mirrored. In the first, the inner
  // line's start (0, 0) lies -0.5 from the base in x, becomes -0.75 under the scale, and after 45
  // degrees lands near (4.47, 0.47).
  AcDbObjectId outer =
      addBlock(L"Outer", AcGePoint3d(1, 1, 0),
               {new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.5),
                reference(inner, AcGePoint3d(5, 1, 0), AcGeScale3d(1.5, 0.5, 1), kPi / 4),
                reference(inner, AcGePoint3d(1, 5, 0), AcGeScale3d(-1, 1, 1), kPi / 2)});
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite);
  // The nested block turned and shrunk as a whole, tilted out of XY...
  auto* top = reference(outer, AcGePoint3d(100, 50, 3), AcGeScale3d(0.7), 0.3, AcGeVector3d(0.2, -0.3, 1));
  // ...and the inner block stretched, turned, in another plane.
  auto* stretched = reference(inner, AcGePoint3d(-20, 10, 0), AcGeScale3d(2, 3, 1), 1.1, AcGeVector3d(0, 0, -1));
  AcDbObjectId topId, stretchedId;
  ms->appendAcDbEntity(topId, top);
  ms->appendAcDbEntity(stretchedId, stretched);
  // Everything is closed before the writer and the read opens below need it.
  top->close();
  stretched->close();
  ms->close();

  const std::string path =
      (std::filesystem::temp_directory_path() / ("orvelle_explode_" + std::to_string(getpid()) + ".dxf")).string();
  DxfReport report;
  // Comes before the ezdxf check, so the writer is exercised even where the test is then skipped.
  ASSERT_TRUE(WriteDxfFile(m_db, path, report)) << report.error;
  bool available = false;
  const std::vector<RefereeEntity> referee = Flatten(path, available);
  std::filesystem::remove(path);
  if (!available) GTEST_SKIP() << "no ezdxf";
  ASSERT_FALSE(referee.empty());

  // Ours, flattened all the way down as ezdxf does.
  AcDbVoidPtrArray raw;
  // explode appends to the array, so the parts of both references gather in raw.
  for (AcDbObjectId id : {topId, stretchedId}) {
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(ref->explode(raw), Acad::eOk);
    ref->close();
  }
  std::vector<std::unique_ptr<AcDbEntity>> ours;
  // Goes by index and reads the size anew each time, because exploding a nested reference appends
  // its parts to raw during the loop. They are reached later in the same pass, down to any depth.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    auto* e = static_cast<AcDbEntity*>(raw[i]);
    if (auto* nested = AcDbBlockReference::cast(e)) {
      nested->explode(raw);
      // The reference was itself a result of explode and belongs to this test. Its parts are
      // separate entities, so it can go; the other parts pass to unique_ptr.
      delete e;
    } else {
      ours.emplace_back(e);
    }
  }
  std::map<std::string, int> ourKinds, theirKinds;
  for (const auto& e : ours) ++ourKinds[DxfName(e.get())];
  for (const auto& e : referee) ++theirKinds[e.type];
  // The point check below runs only from ezdxf's entities to ours, so a surplus part of ours would
  // go unnoticed without these counts.
  EXPECT_EQ(ourKinds, theirKinds);

  for (const RefereeEntity& r : referee) {
    for (const AcGePoint3d& p : r.points) {
      bool found = false;
      for (const auto& e : ours) {
        const auto* c = AcDbCurve::cast(e.get());
        double t;
        // getParamAtPoint succeeds only for a point on the curve; the parameter itself is not
        // used. The kinds must match too, so that a line passing through a point cannot vouch for
        // an arc.
        if (c && DxfName(e.get()) == r.type && c->getParamAtPoint(p, t) == Acad::eOk) found = true;
      }
      EXPECT_TRUE(found) << r.type << " point (" << p.x << ", " << p.y << ", " << p.z << ") is on none of ours";
    }
  }
}

}  // namespace
