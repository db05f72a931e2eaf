/*
 * Writes a drawing as plain text, a line for each item described, so that two drawings can be
 * compared. The run method sets the order: current layer and colour, layers, blocks with their
 * entities, then the named objects dictionary and those nested in it. The helpers append to one
 * shared stream, so the order of calls is the order of the text. Without handles an id shows only
 * whether it is null, which lets drawings that differ in handles alone give the same dump.
 */
#include "platform/dxf/canonical_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>

#include "platform/db/arc.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/dictionary.h"
#include "platform/db/ellipse.h"
#include "platform/db/group.h"
#include "platform/db/layer_table.h"
#include "platform/db/layer_table_record.h"
#include "platform/db/line.h"
#include "platform/db/point.h"
#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "platform/db/polyline3d.h"
#include "platform/dxf/encoding.h"
#include "platform/dxf/object_record.h"
#include "platform/dxf/opened.h"
#include "platform/rx/rx_class.h"

namespace {

// Meant for one dump each: the stream is never cleared, so a second run would append to the first.
// The database is held by reference and must outlive the object.
class Dump {
 public:
  Dump(AcDbDatabase& db, bool withHandles) : m_db(db), m_handles(withHandles) {}
  std::string run();

 private:
  void num(double v) {
    char buf[32];
    // The test turns -0.0 into 0.0, which would otherwise print as "-0". Twelve significant digits
    // hide rounding in the last places: 0.1 + 0.2 prints as 0.3. The longest result, with sign and
    // exponent, fits the buffer.
    std::snprintf(buf, sizeof buf, " %.12g", v == 0 ? 0.0 : v);
    m_out << buf;
  }
  // Coordinates at the scale of their point: one that is rounding next to
  // the others (a point taken to an object coordinate system and back) is 0.
  void coords(std::initializer_list<double> c) {
    double scale = 0;
    for (double v : c) scale = std::max(scale, std::fabs(v));
    m_out << " (";
    // For (1000, 1e-11, 5) the limit is 1e-10, so the second value prints as 0. The same 1e-11
    // beside values of its own size is kept.
    for (double v : c) num(std::fabs(v) <= 1e-13 * scale ? 0.0 : v);
    m_out << " )";
  }
  void pt(const AcGePoint3d& p) { coords({p.x, p.y, p.z}); }
  void pt(const AcGePoint2d& p) { coords({p.x, p.y}); }
  void vec(const AcGeVector3d& v) { coords({v.x, v.y, v.z}); }
  void text(const wchar_t* s) { m_out << " \"" << WideToDxfText(s ? s : L"") << "\""; }
  void handle(AcDbObjectId id) {
    // The stream stays in hex until told otherwise, so std::dec is needed to keep later counts and
    // colour numbers decimal.
    if (m_handles) m_out << " #" << std::hex << (id.isNull() ? 0 : id.handle().value()) << std::dec;
    else m_out << (id.isNull() ? " #null" : " #");
  }
  void color(const AcCmColor& c);
  std::wstring name(AcDbObjectId record);
  void entity(AcDbObjectId id);
  void dictionary(AcDbObjectId id, int depth);

  AcDbDatabase& m_db;
  bool m_handles;
  std::ostringstream m_out;
};

void Dump::color(const AcCmColor& c) {
  // The casts to int make the components print as numbers, not as characters.
  if (c.isByColor()) m_out << " rgb(" << int(c.red()) << "," << int(c.green()) << "," << int(c.blue()) << ")";
  else m_out << " aci" << c.colorIndex();
}

std::wstring Dump::name(AcDbObjectId record) {
  DxfOpened<AcDbSymbolTableRecord> r(record, AcDb::kForRead);
  const wchar_t* n = nullptr;
  // The name is copied into the returned string while the record is still open, as n points into
  // the record's own buffer. A record that cannot be opened, or has no name, gives "?".
  if (r && r->getName(n) == Acad::eOk && n) return n;
  return L"?";
}

// Writes one line: the fields common to entities, then those of the first class in the chain that
// fits. An entity that cannot be opened leaves no line, and one that fits no branch and has no
// record shows the common fields alone.
void Dump::entity(AcDbObjectId id) {
  DxfOpened<AcDbEntity> e(id, AcDb::kForRead);
  if (!e) return;
  m_out << "  ";
  handle(id);
  // The actual class name is written because a cast also accepts derived classes: an AcDbTable
  // takes the block reference branch, and only this name tells the two apart.
  m_out << " " << WideToDxfText(e->isA()->name());
  text(name(e->layerId()).c_str());
  color(e->color());
  if (e->transparency().isByAlpha()) m_out << " alpha" << int(e->transparency().alpha());
  if (e->visibility() == AcDb::kInvisible) m_out << " invisible";
  if (auto* l = AcDbLine::cast(e.get())) {
    pt(l->startPoint()); pt(l->endPoint()); vec(l->normal());
  } else if (auto* a = AcDbArc::cast(e.get())) {
    pt(a->center()); num(a->radius()); vec(a->normal()); num(a->startAngle()); num(a->endAngle());
  } else if (auto* c = AcDbCircle::cast(e.get())) {
    pt(c->center()); num(c->radius()); vec(c->normal());
  } else if (auto* el = AcDbEllipse::cast(e.get())) {
    pt(el->center()); vec(el->majorAxis()); vec(el->normal()); num(el->radiusRatio());
    num(el->startAngle()); num(el->endAngle());
  } else if (auto* p = AcDbPoint::cast(e.get())) {
    pt(p->position()); vec(p->normal());
  } else if (auto* pl = AcDbPolyline::cast(e.get())) {
    m_out << (pl->isClosed() ? " closed" : " open");
    vec(pl->normal()); num(pl->elevation());
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      AcGePoint2d q;
      double b = 0, sw = 0, ew = 0;
      pl->getPointAt(i, q); pl->getBulgeAt(i, b); pl->getWidthsAt(i, sw, ew);
      // The bar separates vertices, each with its point, bulge, start width and end width.
      m_out << " |"; pt(q); num(b); num(sw); num(ew);
    }
  } else if (auto* p2 = AcDb2dPolyline::cast(e.get())) {
    m_out << (p2->isClosed() ? " closed" : " open");
    vec(p2->normal()); num(p2->elevation());
    for (unsigned i = 0; i < p2->numVerts(); ++i) {
      AcGePoint2d q;
      double b = 0, sw = 0, ew = 0;
      p2->vertexAt(i, q, b, sw, ew);
      m_out << " |"; pt(q); num(b); num(sw); num(ew);
    }
  } else if (auto* p3 = AcDb3dPolyline::cast(e.get())) {
    m_out << (p3->isClosed() ? " closed" : " open");
    for (unsigned i = 0; i < p3->numVerts(); ++i) {
      AcGePoint3d q;
      p3->vertexAt(i, q);
      pt(q);
    }
  } else if (auto* r = AcDbBlockReference::cast(e.get())) {
    text(name(r->blockTableRecord()).c_str()); pt(r->position());
    num(r->scaleFactors().sx); num(r->scaleFactors().sy); num(r->scaleFactors().sz);
    num(r->rotation()); vec(r->normal());
  } else if (const DxfObjectRecord* rec = DxfRecordOf(e.get())) {
    // Kept as read: its record is its content.
    m_out << " " << rec->main.type() << " followers" << rec->followers.size();
  }
  m_out << "\n";
}

// The depth sets the indent and also bounds the recursion. The first call passes 1, giving two
// spaces, and nothing is written beyond 16, so dictionaries that contain each other cannot recurse
// without end.
void Dump::dictionary(AcDbObjectId id, int depth) {
  DxfOpened<AcDbDictionary> d(id, AcDb::kForRead);
  if (!d || depth > 16) return;
  AcDbDictionaryIterator* it = d->newIterator();
  // The iterator may be null, which skips the loop; the delete after it is harmless then.
  for (; it && !it->done(); it->next()) {
    m_out << std::string(static_cast<std::size_t>(2 * depth), ' ') << "entry";
    text(it->name());
    handle(it->objectId());
    // The class is asked of the id, so an entry can be described without opening its object.
    const AcRxClass* cls = it->objectId().objectClass();
    m_out << " " << (cls ? WideToDxfText(cls->name()) : "?");
    // Compares the class itself, so an entry of a class derived from AcDbGroup gets only the
    // general part of the line. The dictionary test below works the same way.
    if (cls == AcDbGroup::desc()) {
      DxfOpened<AcDbGroup> g(it->objectId(), AcDb::kForRead);
      if (g) {
        m_out << (g->isAnonymous() ? " anonymous" : " named") << (g->isSelectable() ? " selectable" : "");
        text(g->description().c_str());
        AcDbObjectIdArray ids;
        g->allEntityIds(ids);
        for (AcDbObjectId m : ids) handle(m);
      }
    }
    m_out << "\n";
    if (cls == AcDbDictionary::desc()) dictionary(it->objectId(), depth + 1);
  }
  delete it;
}

std::string Dump::run() {
  m_out << "clayer";
  text(name(m_db.clayer()).c_str());
  m_out << " cecolor";
  color(m_db.cecolor());
  m_out << "\n";
  {
    DxfOpened<AcDbLayerTable> layers(m_db.layerTableId(), AcDb::kForRead);
    AcDbLayerTableIterator* it = nullptr;
    if (layers && layers->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbLayerTableRecord* l = nullptr;
        // Nothing was opened in this case, so there is nothing to close, and continue still steps
        // the iterator.
        if (it->getRecord(l, AcDb::kForRead) != Acad::eOk) continue;
        const wchar_t* n = nullptr;
        l->getName(n);
        m_out << "layer";
        handle(l->objectId());
        text(n);
        color(l->color());
        m_out << (l->isOff() ? " off" : "") << (l->isFrozen() ? " frozen" : "") << (l->isLocked() ? " locked" : "")
              << (l->isHidden() ? " hidden" : "") << "\n";
        // This record is a plain pointer with no guard around it, so it has to be closed by hand,
        // after the last use of n, which points into it.
        l->close();
      }
      // newIterator hands the iterator to the caller, so each loop here deletes its own.
      delete it;
    }
  }
  // The ids are gathered first so that the block table's guard ends before the records and their
  // entities are opened.
  std::vector<AcDbObjectId> blocks;
  {
    DxfOpened<AcDbBlockTable> table(m_db.blockTableId(), AcDb::kForRead);
    AcDbBlockTableIterator* it = nullptr;
    if (table && table->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getRecordId(id);
        blocks.push_back(id);
      }
      delete it;
    }
  }
  for (AcDbObjectId b : blocks) {
    std::vector<AcDbObjectId> entities;
    {
      DxfOpened<AcDbBlockTableRecord> btr(b, AcDb::kForRead);
      // Skips the whole block, its entities included.
      if (!btr) continue;
      const wchar_t* n = nullptr;
      btr->getName(n);
      m_out << "block";
      handle(b);
      text(n);
      pt(btr->origin());
      m_out << (btr->isFromExternalReference() ? " xref" : "") << "\n";
      AcDbBlockTableRecordIterator* it = nullptr;
      if (btr->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
          AcDbObjectId e;
          it->getEntityId(e);
          entities.push_back(e);
        }
        delete it;
      }
    }
    // Runs after the scope of btr has ended, so the entities are opened without that guard on
    // their block. They follow the block's own line in the order its iterator gave them.
    for (AcDbObjectId e : entities) entity(e);
  }
  m_out << "named objects";
  handle(m_db.namedObjectsDictionaryId());
  m_out << "\n";
  // Starts at depth 1 so that the entries are indented below the "named objects" line.
  dictionary(m_db.namedObjectsDictionaryId(), 1);
  return m_out.str();
}

}  // namespace

std::string CanonicalDump(AcDbDatabase& db, bool withHandles) { return Dump(db, withHandles).run(); }
