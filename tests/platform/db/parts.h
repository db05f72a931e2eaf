#pragma once
// The entities an explode hands out, owned for the length of a test.

#include <memory>
#include <vector>

#include "platform/db/entity.h"

struct Parts {
  std::vector<std::unique_ptr<AcDbEntity>> list;
  explicit Parts(const AcDbVoidPtrArray& raw) {
    for (void* p : raw) list.emplace_back(static_cast<AcDbEntity*>(p));
  }
  // The part at i, or null when it is not a T.
  template <class T>
  T* at(std::size_t i) const {
    return T::cast(list.at(i).get());
  }
  // The parts of exactly class T, in order.
  template <class T>
  std::vector<T*> of() const {
    std::vector<T*> out;
    for (const auto& e : list)
      if (e->isA() == T::desc()) out.push_back(static_cast<T*>(e.get()));
    return out;
  }
};
