// ledgeline-icon: draws the game's icon. `ledgeline-icon DIRECTORY NAME SIZE...` writes
// DIRECTORY/scalable/apps/NAME.svg and DIRECTORY/SIZExSIZE/apps/NAME.png for each size, the
// layout of an icon theme. The picture is the game's own look (a green course climbing into a
// pale sky, a cyan step, an orange hurdle and the runner's teal arrow), kept here as a few
// polygons so the vector file and every bitmap come from one drawing and no image is committed.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

struct Point {
  double x, y;  // share of the icon's side, y downwards
};

struct Colour {
  double r, g, b;  // 0..1
};

// A filled polygon. Flat colours only: every SVG renderer draws them alike, gradients not.
struct Shape {
  std::vector<Point> outline;
  Colour colour;
};

Colour Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// The icon's tile: a square with round corners, as phone launchers show them.
std::vector<Point> RoundedSquare(double margin, double radius) {
  constexpr int kStepsPerCorner = 12;
  constexpr double kPi = 3.14159265358979323846;
  const double low = margin + radius, high = 1.0 - margin - radius;
  const std::array<Point, 4> centres{{{high, high}, {low, high}, {low, low}, {high, low}}};
  std::vector<Point> outline;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= kStepsPerCorner; ++step) {
      const double angle = kPi / 2 * (corner + static_cast<double>(step) / kStepsPerCorner);
      outline.push_back({centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
    }
  }
  return outline;
}

// The runner's marker: a chevron pointing down at the runner, `scale` times its drawn size.
std::vector<Point> Chevron(double scale) {
  const std::vector<Point> unit{{-0.20, -0.09}, {-0.11, -0.09}, {0.0, 0.0}, {0.11, -0.09}, {0.20, -0.09}, {0.0, 0.08}};
  const Point centre{0.5, 0.70};
  std::vector<Point> outline;
  for (const Point& p : unit) outline.push_back({centre.x + p.x * scale, centre.y + p.y * scale});
  return outline;
}

std::vector<Shape> IconDrawing() {
  return {
      {RoundedSquare(0.04, 0.18), Hex(0xa8dcfb)},
      // The far ledge, its front face, and the hurdle across it.
      {{{0.41, 0.18}, {0.59, 0.18}, {0.66, 0.37}, {0.34, 0.37}}, Hex(0x55f274)},
      {{{0.34, 0.37}, {0.66, 0.37}, {0.66, 0.41}, {0.34, 0.41}}, Hex(0x2fbf55)},
      {{{0.37, 0.27}, {0.63, 0.27}, {0.635, 0.30}, {0.365, 0.30}}, Hex(0xff7c26)},
      // The near ledge, across the gap, with a step laid over it.
      {{{0.30, 0.47}, {0.70, 0.47}, {0.86, 0.90}, {0.14, 0.90}}, Hex(0x55f274)},
      {{{0.277, 0.53}, {0.723, 0.53}, {0.746, 0.59}, {0.254, 0.59}}, Hex(0x26eaff)},
      {Chevron(1.25), Hex(0x0f4d44)},
      {Chevron(1.0), Hex(0x2ee8bd)},
  };
}

bool Inside(const std::vector<Point>& outline, Point p) {
  bool inside = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Point& a = outline[i];
    const Point& b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

// RGBA pixels, each the mean of a grid of samples so small sizes keep smooth edges.
std::vector<unsigned char> Rasterise(const std::vector<Shape>& shapes, int size) {
  constexpr int kSamplesPerSide = 4;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      double r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          const Point p{(column + (sx + 0.5) / kSamplesPerSide) / size, (row + (sy + 0.5) / kSamplesPerSide) / size};
          const Shape* topmost = nullptr;
          for (const Shape& shape : shapes) {
            if (Inside(shape.outline, p)) topmost = &shape;
          }
          if (!topmost) continue;
          const Colour& c = topmost->colour;
          r += c.r, g += c.g, b += c.b, covered += 1;
        }
      }
      unsigned char* pixel = &pixels[(static_cast<std::size_t>(row) * size + column) * 4];
      const double samples = kSamplesPerSide * kSamplesPerSide;
      // Colour is averaged over the covered samples only: the edge fades through alpha, not to black.
      if (covered > 0) {
        pixel[0] = static_cast<unsigned char>(std::lround(255 * r / covered));
        pixel[1] = static_cast<unsigned char>(std::lround(255 * g / covered));
        pixel[2] = static_cast<unsigned char>(std::lround(255 * b / covered));
      }
      pixel[3] = static_cast<unsigned char>(std::lround(255 * covered / samples));
    }
  }
  return pixels;
}

std::string HexText(const Colour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

std::string Svg(const std::vector<Shape>& shapes) {
  constexpr double kSide = 512;
  std::string body;
  for (const Shape& shape : shapes) {
    body += "  <polygon fill=\"" + HexText(shape.colour) + "\" points=\"";
    for (const Point& p : shape.outline) {
      char pair[40];
      std::snprintf(pair, sizeof pair, "%.1f,%.1f ", p.x * kSide, p.y * kSide);
      body += pair;
    }
    body.back() = '"';
    body += "/>\n";
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n" + body +
         "</svg>\n";
}

bool WriteIcons(const std::filesystem::path& directory, const std::string& name, const std::vector<int>& sizes) {
  const std::vector<Shape> shapes = IconDrawing();
  std::error_code error;
  const std::filesystem::path scalable = directory / "scalable" / "apps";
  std::filesystem::create_directories(scalable, error);
  std::ofstream(scalable / (name + ".svg")) << Svg(shapes);
  if (!std::filesystem::is_regular_file(scalable / (name + ".svg"), error)) {
    std::fprintf(stderr, "ledgeline-icon: cannot write in %s\n", scalable.c_str());
    return false;
  }
  for (int size : sizes) {
    const std::filesystem::path folder = directory / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / (name + ".png");
    const std::vector<unsigned char> pixels = Rasterise(shapes, size);
    if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
      std::fprintf(stderr, "ledgeline-icon: cannot write %s\n", file.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr int kLargestSize = 1024;
  std::vector<int> sizes;
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > kLargestSize) {
      std::fprintf(stderr, "ledgeline-icon: '%s' is not a size from 1 to %d\n", argv[i], kLargestSize);
      return 2;
    }
    sizes.push_back(size);
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIRECTORY NAME [SIZE...]\n", argv[0]);
    return 2;
  }
  return WriteIcons(argv[1], argv[2], sizes) ? 0 : 1;
}
