#pragma once
// The root of the 2D geometric entities.

namespace AcGe {
enum EntityId { kEntity2d, kCurve2d, kLineSeg2d, kCircArc2d, kEllipArc2d, kNurbCurve2d };
}

class AcGeEntity2d {
 public:
  // The kind without a virtual call, for the kernel's own dispatch.
  AcGe::EntityId kind() const { return m_kind; }
  virtual ~AcGeEntity2d() = default;
  // An independent copy on the heap, owned by the caller.
  virtual AcGeEntity2d* copy() const = 0;
  virtual AcGe::EntityId type() const = 0;
  // True for the entity's own kind and for the kinds it derives from.
  virtual bool isKindOf(AcGe::EntityId id) const { return id == AcGe::kEntity2d; }

 protected:
  AcGeEntity2d() = default;
  AcGeEntity2d(const AcGeEntity2d&) = default;
  AcGeEntity2d& operator=(const AcGeEntity2d&) = default;

  AcGe::EntityId m_kind = AcGe::kEntity2d;  // set by each concrete class
};
