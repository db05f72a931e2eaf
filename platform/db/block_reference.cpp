/*
 * Places a block's entities through one transform and breaks such a placement up into separate
 * entities. Setters that check their input do so before asking for write access, so a refused
 * value changes nothing. transformBy folds a matrix back into position, normal, rotation and
 * factors, and refuses when no such set can express it. explode rules out a cycle and collects
 * parts through explodeBlock, which calls itself for nested references that cannot take the
 * transform whole. explodeToOwnerSpace hands the finished parts to the owning block.
 */
#include "platform/db/block_reference.h"

#include <cmath>
#include <set>

#include "platform/db/block_table_record.h"
#include "platform/db/curve_math.h"
#include "platform/db/db_internal.h"
#include "platform/db/layer_table_record.h"
#include "platform/ge/plane.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbBlockReference, AcDbEntity)

namespace {

// Bounds the recursion of explodeBlock. The check in explode finds a cycle through the exploded
// block itself; one that lies wholly among nested blocks is stopped by this depth.
constexpr int kMaxNesting = 64;

const std::vector<AcDbObjectId>* EntitiesOf(AcDbObjectId block) { return dbdetail::BlockEntities(block); }

// Whether block holds a reference to target, at any depth.
bool Reaches(AcDbObjectId block, AcDbObjectId target, std::set<AcDbObjectId>& seen) {
  // A block seen before is not searched again. This ends the walk on cycles that miss target, and
  // a block used many times is searched once.
  if (!seen.insert(block).second) return false;
  const auto* ids = EntitiesOf(block);
  if (!ids) return false;
  for (const AcDbObjectId& id : *ids) {
    auto* ref = dbdetail::PeekAs<AcDbBlockReference>(id);
    // Erased references do not count, in step with explodeBlock, which skips erased entities.
    if (!ref || ref->isErased() || ref->blockTableRecord().isNull()) continue;
    if (ref->blockTableRecord() == target || Reaches(ref->blockTableRecord(), target, seen)) return true;
  }
  return false;
}

bool IsLayerZero(AcDbObjectId layer) {
  auto* record = dbdetail::PeekAs<AcDbLayerTableRecord>(layer);
  const wchar_t* name = nullptr;
  return record && record->getName(name) == Acad::eOk && std::wstring(name) == L"0";
}

// What a part takes from the reference it comes out of.
struct Inherited {
  AcDbObjectId layer;
  AcCmColor color;
};

// Applying this twice does no harm: a part that has taken a real layer or colour no longer matches
// the tests. If the reference is itself by block, the part stays by block and a reference further
// out can still fill it in.
void Inherit(AcDbEntity* part, const Inherited& from) {
  if (IsLayerZero(part->layerId()) && !from.layer.isNull()) part->setLayer(from.layer, true, true);
  if (part->color().isByBlock()) part->setColor(from.color);
}

}  // namespace

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId block)
    : m_block(block), m_position(position) {}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_block = block;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  if (!IsFinite(position)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
  // A zero factor would flatten the block, and transformBy could not recover that axis.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(scale[i]) || scale[i] == 0.0) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_scale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
  if (!std::isfinite(angle)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_rotation = NormalizeAngle(angle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& normal) {
  if (!IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_normal = normal.normal();
  return Acad::eOk;
}

static AcGeMatrix3d ScalingMatrix(const AcGeScale3d& s) {
  AcGeMatrix3d m;
  m(0, 0) = s.sx;
  m(1, 1) = s.sy;
  m(2, 2) = s.sz;
  return m;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGePoint3d base;
  if (auto* block = dbdetail::PeekAs<AcDbBlockTableRecord>(m_block)) base = block->origin();
  // The rightmost matrix acts first. With base (1, 0, 0), factors of 2, a quarter turn, normal z
  // and position (10, 0, 0), the block point (3, 0, 0) goes to (2, 0, 0), (4, 0, 0), (0, 4, 0) and
  // ends at (10, 4, 0).
  return AcGeMatrix3d::translation(m_position.asVector()) * AcGeMatrix3d::planeToWorld(m_normal) *
         AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * ScalingMatrix(m_scale) *
         AcGeMatrix3d::translation(-base.asVector());
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
  // The columns of this product are the images of the scaled block axes. The position is left out
  // because it is moved on its own below.
  const AcGeMatrix3d linear = xform * AcGeMatrix3d::planeToWorld(m_normal) *
                              AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * ScalingMatrix(m_scale);
  AcGeVector3d c[3];
  for (int j = 0; j < 3; ++j) c[j] = AcGeVector3d(linear(0, j), linear(1, j), linear(2, j));
  const double l0 = c[0].length(), l1 = c[1].length(), l2 = c[2].length();
  // Written as a negated test so that NaN lengths are refused too.
  if (!(l0 > 0 && l1 > 0 && l2 > 0)) return Acad::eDegenerateGeometry;
  const double tol = 1e-9;
  // Dividing by the lengths would give cosines, so the tolerance limits the angle whatever the
  // size of the factors.
  if (std::fabs(c[0].dotProduct(c[1])) > tol * l0 * l1 || std::fabs(c[0].dotProduct(c[2])) > tol * l0 * l2 ||
      std::fabs(c[1].dotProduct(c[2])) > tol * l1 * l2)
    return Acad::eCannotScaleNonUniformly;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Keep the signs the factors had, so that a plain move leaves a mirrored
  // reference as it was.
  const double sx = std::copysign(l0, m_scale.sx), sy = std::copysign(l1, m_scale.sy);
  // The signs of sx and sy are chosen, so a change of handedness ends up in the normal and sz.
  // Factors (1, 1, 1) mirrored in x give u = (-1, 0, 0), v = (0, 1, 0), n = (0, 0, -1) and sz =
  // -1.
  const AcGeVector3d u = c[0] / sx, v = c[1] / sy;
  const AcGeVector3d n = u.crossProduct(v).normal();
  const double sz = c[2].dotProduct(n);
  m_position = xform * m_position;
  m_normal = n;
  m_scale.set(sx, sy, sz);
  // Measured in the frame of the new normal, because blockTransform turns about z before it
  // applies that frame.
  m_rotation = AngleInFrame(Ocs(n), u);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const {
  if (m_block.isNull()) return Acad::eNullObjectId;
  if (!dbdetail::PeekAs<AcDbBlockTableRecord>(m_block)) return Acad::ePermanentlyErased;
  std::set<AcDbObjectId> seen;
  if (Reaches(m_block, m_block, seen)) return Acad::eInvalidInput;
  // Parts gather in a local array, so entitySet is untouched on failure and the parts made so far
  // can be freed.
  AcDbVoidPtrArray parts;
  Acad::ErrorStatus es = explodeBlock(blockTransform(), parts, 0);
  if (es != Acad::eOk) {
    for (void* p : parts) delete static_cast<AcDbEntity*>(p);
    return es;
  }
  entitySet.insert(entitySet.end(), parts.begin(), parts.end());
  return Acad::eOk;
}

// Each entity is tried whole, then as a nested reference broken up, then as its exploded pieces.
// On an error, parts keeps what was added before it, and the outermost caller has to free that.
Acad::ErrorStatus AcDbBlockReference::explodeBlock(const AcGeMatrix3d& xform, AcDbVoidPtrArray& parts,
                                                   int depth) const {
  if (depth > kMaxNesting) return Acad::eInvalidInput;
  const auto* ids = EntitiesOf(m_block);
  if (!ids) return Acad::ePermanentlyErased;
  const Inherited from{layerId(), color()};
  for (const AcDbObjectId& id : *ids) {
    auto* entity = dbdetail::PeekAs<AcDbEntity>(id);
    if (!entity || entity->isErased()) continue;
    // Marks where this entity's parts begin, so that the Inherit pass below leaves earlier ones
    // alone.
    const std::size_t first = parts.size();
    AcDbEntity* copy = nullptr;
    const Acad::ErrorStatus es = entity->getTransformedCopy(xform, copy);
    if (es == Acad::eOk) {
      parts.push_back(copy);
    } else if (auto* nested = AcDbBlockReference::cast(entity); nested && es == Acad::eCannotScaleNonUniformly) {
      // A reference the combined transform cannot be written as: its own parts.
      AcDbBlockReference stand(*nested);
      stand.setDxfRecord(nullptr);
      Inherit(&stand, from);
      // Matrices can hold the skew that factors cannot. A nested reference turned by 45 degrees
      // under factors (2, 1, 1) has axes (1.41, 0.71) and (-1.41, 0.71), whose dot product is
      // -1.5, not 0.
      Acad::ErrorStatus inner = stand.explodeBlock(xform * nested->blockTransform(), parts, depth + 1);
      if (inner != Acad::eOk) return inner;
    } else {
      // An entity that cannot take the transform whole: its parts can.
      AcDbVoidPtrArray pieces;
      if (entity->explode(pieces) == Acad::eOk) {
        for (void* p : pieces) {
          auto* piece = static_cast<AcDbEntity*>(p);
          AcDbEntity* moved = nullptr;
          if (piece->getTransformedCopy(xform, moved) == Acad::eOk) parts.push_back(moved);
          // The untransformed pieces are owned here and go whether or not a moved copy was made.
          delete piece;
        }
      }
    }
    for (std::size_t i = first; i < parts.size(); ++i) Inherit(static_cast<AcDbEntity*>(parts[i]), from);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explodeToOwnerSpace() const {
  auto* owner = dbdetail::PeekAs<AcDbBlockTableRecord>(ownerId());
  if (objectId().isNull() || !owner) return Acad::eNotInDatabase;
  AcDbVoidPtrArray parts;
  // All parts exist before the first append, so a failed explode leaves the owner unchanged.
  Acad::ErrorStatus es = explode(parts);
  if (es != Acad::eOk) return es;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto* part = static_cast<AcDbEntity*>(parts[i]);
    AcDbObjectId id;
    es = dbdetail::AppendEntity(owner, part, id);
    if (es != Acad::eOk) {
      // Parts before i already belong to the database and stay there; those from i on are still
      // owned here.
      for (std::size_t j = i; j < parts.size(); ++j) delete static_cast<AcDbEntity*>(parts[j]);
      return es;
    }
    part->close();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
