#include "engine/element_list.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The list owns its elements: copying it would free them twice.
static_assert(!std::is_copy_constructible_v<ElementList>);
static_assert(std::is_nothrow_move_constructible_v<ElementList>);

}  // namespace
