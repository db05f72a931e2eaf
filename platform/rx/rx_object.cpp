/*
 * Backs runtime objects with the global heap and gives the root class its descriptor, the one
 * without a parent.
 */
#include "platform/rx/rx_object.h"

#include <new>

void* AcHeapOperators::operator new(std::size_t size) { return ::operator new(size); }
void* AcHeapOperators::operator new[](std::size_t size) { return ::operator new[](size); }
void AcHeapOperators::operator delete(void* p) noexcept { ::operator delete(p); }
void AcHeapOperators::operator delete[](void* p) noexcept { ::operator delete[](p); }

AcRxObject::~AcRxObject() = default;

const AcRxClass* AcRxObject::desc() {
  // Built on the first call, so derived descriptors can ask for it during static initialisation.
  static const AcRxClass descriptor(L"AcRxObject", nullptr);
  return &descriptor;
}

const AcRxClass* AcRxObject::isA() const { return desc(); }

AcRxObject* AcRxObject::clone() const { return nullptr; }
