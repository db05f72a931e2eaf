#pragma once
// Stable radix sorts on 64-bit keys, for the passes that order hundreds of
// thousands of records by a number: unlike a comparison sort they do not
// branch on the data.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A number's bits turned into an unsigned key that orders as < orders the
// numbers (a NaN has no place): the negatives below the positives, both zeros
// one key (-0 + 0 is +0).
inline std::uint64_t OrderedKey(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v + 0.0);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The number of a key, bit for bit but for the sign of zero.
inline double OrderedKeyValue(std::uint64_t key) {
  constexpr std::uint64_t top = std::uint64_t{1} << 63;
  return std::bit_cast<double>((key & top) != 0 ? key & ~top : ~key);
}

// Sorts the items by key(item), a std::uint64_t, equal keys keeping their
// order: the least significant 11-bit digit first, and a digit every key
// shares costs no pass.
template <class T, class Key>
void StableRadixSort(std::vector<T>& items, Key key) {
  constexpr unsigned kBits = 11, kPasses = (64 + kBits - 1) / kBits;
  constexpr std::size_t kDigits = std::size_t{1} << kBits;
  const std::size_t n = items.size();
  if (n < 2) return;
  const auto digit = [](std::uint64_t k, unsigned pass) {
    return static_cast<std::size_t>(k >> (pass * kBits)) & (kDigits - 1);
  };
  std::vector<std::size_t> counts(kPasses * kDigits, 0);
  for (const T& item : items) {
    const std::uint64_t k = key(item);
    for (unsigned pass = 0; pass < kPasses; ++pass) ++counts[pass * kDigits + digit(k, pass)];
  }
  std::vector<T> other;
  for (unsigned pass = 0; pass < kPasses; ++pass) {
    std::size_t* const start = &counts[pass * kDigits];
    if (start[digit(key(items.front()), pass)] == n) continue;
    std::size_t sum = 0;
    for (std::size_t d = 0; d < kDigits; ++d) sum += std::exchange(start[d], sum);
    other.resize(n);
    for (const T& item : items) other[start[digit(key(item), pass)]++] = item;
    items.swap(other);
  }
}
