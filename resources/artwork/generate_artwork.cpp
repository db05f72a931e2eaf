// Draws the dialogs' images with cairo and writes them, as PNG bytes, into a
// C++ source that files each one as a module resource:
//   "PNG_DATA" 130 to 139  the ten frames of the animated logo (103 x 56, interlaced)
//   "PNG_DATA" 140, 141    button skin strips (850 x 54: normal, hot, unused, disabled, pressed)
//   RT_ICON 128            the product icon (64 x 64)
// Usage: generate_artwork OUTPUT.cpp
#include <cairo.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};

// Adds the same amount to each channel and clamps to 0 to 1: 0.03 darkened by 0.10 gives 0, not a
// negative colour.
Rgb Shade(Rgb c, double by) {
  auto f = [by](double v) { return std::fmin(1.0, std::fmax(0.0, v + by)); };
  return {f(c.r), f(c.g), f(c.b)};
}

Rgb Grey(Rgb c) {
  // The weights add up to 1, so the result stays in range: (0.44, 0.52, 0.60) becomes about 0.505.
  const double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return {y, y, y};
}

// cairo_arc draws a straight line from the current point to its start, so four quarter turns also
// yield the sides. The new sub-path keeps the first arc from being joined to an earlier point. The
// path is only added, for the caller to fill or stroke.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// PNG bytes of an ARGB32 surface (colour written straight, not premultiplied).
std::vector<unsigned char> Png(cairo_surface_t* s, bool interlaced) {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(static_cast<std::size_t>(w) * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // ARGB32 pixels are 32-bit words in the machine's byte order, so reading whole words makes
      // the shifts below hold on any machine.
      const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
      const unsigned a = p >> 24;
      // Undoes cairo's premultiplying, rounded to nearest: a stored 64 at alpha 128 becomes (64 *
      // 255 + 64) / 128 = 128. Alpha 0 yields 0 instead of dividing by zero.
      auto straight = [a](unsigned c) { return static_cast<png_byte>(a ? (c * 255 + a / 2) / a : 0); };
      png_byte* out = &rows[y][x * 4];
      out[0] = straight((p >> 16) & 0xFF);
      out[1] = straight((p >> 8) & 0xFF);
      out[2] = straight(p & 0xFF);
      out[3] = static_cast<png_byte>(a);
    }
  std::vector<unsigned char> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here. The program then ends before main has opened its
  // output file.
  if (setjmp(png_jmpbuf(png))) {
    std::cerr << "generate_artwork: PNG encoding failed\n";
    std::exit(1);
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        out->insert(out->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // libpng keeps these pointers without copying the rows, so `rows` and `pointers` must live until
  // png_write_png returns.
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// The logo's shape: a three-lobed closed outline, the kind of area the product
// finds, centred at (cx, cy).
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_new_path(cr);
  // Step 240 lands on the starting angle again. sin(3t) swells the radius three times per turn,
  // between 0.84 and 1.16 of rx and ry, so callers must leave room for that.
  for (int i = 0; i <= 240; ++i) {
    const double t = 2 * kPi * i / 240;
    const double r = 1 + 0.16 * std::sin(3 * t + 0.6);
    cairo_line_to(cr, cx + rx * r * std::cos(t), cy + ry * r * std::sin(t));
  }
  cairo_close_path(cr);
}

// Must keep the same formula as Blob, or the spark leaves the outline.
void BlobPoint(double t, double cx, double cy, double rx, double ry, double& x, double& y) {
  const double r = 1 + 0.16 * std::sin(3 * t + 0.6);
  x = cx + rx * r * std::cos(t);
  y = cy + ry * r * std::sin(t);
}

// The hatched, outlined shape; `phase` (0 to 1) moves the hatch and the spark
// running around the outline.
void Emblem(cairo_t* cr, double cx, double cy, double rx, double ry, double phase, double line) {
  cairo_save(cr);
  Blob(cr, cx, cy, rx, ry);
  cairo_set_source_rgba(cr, 0.35, 0.85, 0.80, 0.35);
  cairo_fill_preserve(cr);
  // Clipping uses up the path and confines the hatch to the shape. The restore lifts the clip, and
  // the outline is then built afresh.
  cairo_clip(cr);
  const double spacing = std::fmax(4, rx / 5);
  cairo_set_source_rgba(cr, 0.75, 1.0, 0.95, 0.55);
  cairo_set_line_width(cr, line * 0.6);
  // A phase of 1 shifts the hatch by exactly one spacing, which looks like phase 0, so the
  // animation loops without a jump. The range runs well past the shape because the lines slant.
  for (double x = -2 * (rx + ry) + phase * spacing; x < 2 * (rx + ry); x += spacing) {
    cairo_move_to(cr, cx + x - ry * 1.5, cy + ry * 1.5);
    cairo_line_to(cr, cx + x + ry * 1.5, cy - ry * 1.5);
  }
  cairo_stroke(cr);
  cairo_restore(cr);

  Blob(cr, cx, cy, rx, ry);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);

  double sx, sy;
  BlobPoint(2 * kPi * phase, cx, cy, rx, ry, sx, sy);
  // The last stop is fully transparent, so the disc of radius line * 4 fades out with no visible
  // rim.
  cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 0, sx, sy, line * 4);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.75, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 0.95, 0.5, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.4, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, sx, sy, line * 4, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

cairo_surface_t* LogoFrame(int index) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 103, 56);
  cairo_t* cr = cairo_create(s);
  // Tenths of a cycle: the step from frame 9 back to frame 0 is as large as the others.
  Emblem(cr, 51.5, 28, 38, 19, index / 10.0, 2);
  cairo_destroy(cr);
  return s;
}

// One skin frame: state 0 normal, 1 hot, 2 unused, 3 disabled, 4 pressed.
void SkinFrame(cairo_t* cr, double x0, Rgb top, Rgb bottom, int state) {
  const double w = 170, h = 54, r = 7;
  double alpha = 1;
  if (state == 1) top = Shade(top, 0.10), bottom = Shade(bottom, 0.08);
  if (state == 3) top = Shade(Grey(top), 0.12), bottom = Shade(Grey(bottom), 0.12), alpha = 0.65;
  // The swap comes first, so the darkening applies to the inverted gradient. A top of 0.44 and a
  // bottom of 0.22 become 0.12 and 0.38.
  if (state == 4) std::swap(top, bottom), top = Shade(top, -0.10), bottom = Shade(bottom, -0.06);
  cairo_save(cr);
  cairo_translate(cr, x0, 0);
  // The half-unit inset puts the 1-unit stroke on pixel centres, so straight edges come out sharp.
  // The fill keeps this path for the stroke.
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(fill, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(fill, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  const Rgb edge = state == 1 ? Rgb{0.58, 0.84, 1.0} : Shade(bottom, -0.18);
  cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, alpha);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A gloss on the upper half, or a shade along the top when pressed.
  RoundedRect(cr, 2, 2, w - 4, h / 2 - 2, r - 2);
  cairo_set_source_rgba(cr, state == 4 ? 0 : 1, state == 4 ? 0 : 1, state == 4 ? 0 : 1, state == 4 ? 0.18 : 0.16);
  cairo_fill(cr);
  if (state == 2) {
    const double dash = 3;
    // The single entry serves as both dash and gap, 3 on and 3 off; the final restore drops it.
    cairo_set_dash(cr, &dash, 1, 0);
    RoundedRect(cr, 4.5, 4.5, w - 9, h - 9, r - 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

cairo_surface_t* SkinStrip(Rgb top, Rgb bottom) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 850, 54);
  cairo_t* cr = cairo_create(s);
  // Frames start at 0, 170, 340, 510 and 680, so the last ends at 850, the strip's width. The step
  // must match the frame width in SkinFrame.
  for (int state = 0; state < 5; ++state) SkinFrame(cr, state * 170, top, bottom, state);
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* Icon() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(s);
  RoundedRect(cr, 1, 1, 62, 62, 12);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 64, 64);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0x09 / 255.0, 0x4A / 255.0, 0x74 / 255.0);
  cairo_pattern_add_color_stop_rgb(fill, 0.5, 0x20 / 255.0, 0x79 / 255.0, 0x8C / 255.0);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0x05 / 255.0, 0x6F / 255.0, 0x5A / 255.0);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  Emblem(cr, 32, 32, 21, 19, 0.15, 3);
  cairo_destroy(cr);
  return s;
}

// `type` is C++ source text pasted into the output as it stands; `name` is digits, used both in
// the array's name and as the resource number.
struct Item {
  std::string type, name;
  std::vector<unsigned char> bytes;
};

// Takes over the surface: encodes it, then destroys it, so the caller must not use it again.
Item Take(std::string type, std::string name, cairo_surface_t* s, bool interlaced) {
  Item item{std::move(type), std::move(name), Png(s, interlaced)};
  cairo_surface_destroy(s);
  return item;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: generate_artwork OUTPUT.cpp\n";
    return 2;
  }
  std::vector<Item> items;
  for (int i = 0; i < 10; ++i)
    items.push_back(Take("L\"PNG_DATA\"", std::to_string(130 + i), LogoFrame(i), true));
  items.push_back(Take("L\"PNG_DATA\"", "140", SkinStrip({0.44, 0.52, 0.60}, {0.22, 0.28, 0.36}), false));
  items.push_back(Take("L\"PNG_DATA\"", "141", SkinStrip({0.16, 0.62, 0.58}, {0.03, 0.38, 0.40}), false));
  // RT_ICON by its number: a namespace-scope constant of another file may not be
  // initialised yet when these registrations run.
  items.push_back(Take("MAKEINTRESOURCEW(3)", "128", Icon(), false));

  std::string out =
      "// Generated by resources/artwork/generate_artwork.cpp: the dialogs' images as PNG bytes,\n"
      "// filed as resources of the module that links them.\n"
      "#include \"platform/win/resources.h\"\n\nnamespace {\n";
  // Just large enough: a line break, two spaces, three digits, a comma and the terminator make 8
  // bytes.
  char hex[8];
  for (const Item& item : items) {
    out += "const unsigned char kImage" + item.name + "[] = {";
    for (std::size_t i = 0; i < item.bytes.size(); ++i) {
      std::snprintf(hex, sizeof hex, "%s%u,", i % 24 == 0 ? "\n  " : "", item.bytes[i]);
      out += hex;
    }
    out += "\n};\n";
  }
  out += "}  // namespace\n\n";
  for (const Item& item : items)
    out += "ORVELLE_RESOURCE(" + item.type + ", MAKEINTRESOURCEW(" + item.name + "), LANG_ENGLISH_US, kImage" +
           item.name + ", sizeof kImage" + item.name + ");\n";
  // The text goes to a neighbouring file, so an existing output stays untouched until the rename.
  const std::string temporary = std::string(argv[1]) + ".part";
  {
    // The inner block ends the stream's life, which closes the file before the rename.
    std::ofstream file(temporary, std::ios::binary);
    file << out;
    if (!file) {
      std::cerr << "generate_artwork: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::cerr << "generate_artwork: cannot write " << argv[1] << "\n";
    return 1;
  }
  // Frees cairo's own caches, which is allowed only once no cairo object is left; Take has
  // destroyed every surface by now.
  cairo_debug_reset_static_data();
  return 0;
}
