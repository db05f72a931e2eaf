#pragma once
// The root of every runtime object: class descriptor, kind tests and casts,
// and cloning. Host objects are allocated through AcHeapOperators, so that
// whatever the host program allocates the plug-in may free, and back.

#include <cstddef>

#include "platform/rx/rx_class.h"

class AcHeapOperators {
 public:
  static void* operator new(std::size_t size);
  static void* operator new[](std::size_t size);
  static void operator delete(void* p) noexcept;
  static void operator delete[](void* p) noexcept;
  // Placement form, for containers that construct in place.
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}
};

// Declares desc(), cast() and isA() of a runtime class; the matching
// ORVELLE_RX_DEFINE in the class's .cpp file names its parent.
#define ORVELLE_RX_DECLARE(CLASS)                                                      \
  static const AcRxClass* desc();                                                      \
  static CLASS* cast(const AcRxObject* p) {                                            \
    return p && p->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(const_cast<AcRxObject*>(p)) \
                                           : nullptr;                                  \
  }                                                                                    \
  const AcRxClass* isA() const override;

#define ORVELLE_RX_DEFINE(CLASS, PARENT)                              \
  const AcRxClass* CLASS::desc() {                                    \
    static const AcRxClass descriptor(L"" #CLASS, PARENT::desc());    \
    return &descriptor;                                               \
  }                                                                   \
  const AcRxClass* CLASS::isA() const { return CLASS::desc(); }

class AcRxObject : public AcHeapOperators {
 public:
  AcRxObject() = default;
  virtual ~AcRxObject();

  static const AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* p) { return const_cast<AcRxObject*>(p); }
  virtual const AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* c) const { return isA()->isDerivedFrom(c); }

  // A new object of the same class holding the same data; the caller owns it.
  // Classes that cannot be copied answer null.
  virtual AcRxObject* clone() const;

 protected:
  AcRxObject(const AcRxObject&) = default;
  AcRxObject& operator=(const AcRxObject&) = default;
};
