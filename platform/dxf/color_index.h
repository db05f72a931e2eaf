#pragma once
// The standard palette of the 256 colour indexes (group code 62): 1-6 the
// primaries and secondaries, 7 white (black on a light background), 8 and 9
// greys, 10-249 twenty-four hues in steps of 15 degrees, each at five levels of
// brightness, full and half saturation; 250-255 greys from black to white.

#include <cstdint>

struct AciRgb {
  uint8_t r, g, b;
};

// Index 0 (by block) and 256 (by layer) have no colour of their own and, like
// anything out of range, give white.
AciRgb AciToRgb(int index);
