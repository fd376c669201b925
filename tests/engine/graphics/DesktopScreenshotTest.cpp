#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ll::test {
namespace {

// The desktop build draws the start of a race through SDL's offscreen driver and saves a real
// picture: the right size, a sky above, and many colours rather than one cleared screen.
TEST(DesktopScreenshotTest, OffscreenRunWritesAPictureOfTheCourse) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ledgeline-screenshot-test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path png = dir / "shot.png";
  const std::filesystem::path output = dir / "output.txt";
  std::filesystem::remove(png);
  std::filesystem::remove_all(dir / "data");  // each run starts from fresh saved progress
  // Mesa's software driver keeps a few allocations until the process ends (a bare SDL window with
  // a GL ES context shows the same), which a sanitizer build would report as our leak.
  const std::string command = std::string("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 '") +
                              LEDGELINE_APP_PATH + "' --level 2 --frames 5 --data-dir '" + (dir / "data").string() +
                              "' --screenshot '" + png.string() + "' > '" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream said;
  said << std::ifstream(output).rdbuf();
  if (said.str().find("No display available") != std::string::npos ||
      said.str().find("No OpenGL ES 3.0 context") != std::string::npos) {
    GTEST_SKIP() << "no GL ES context on this machine: " << said.str();
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said.str();

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "the PNG does not decode";
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 960);
  std::set<int> colours;
  for (int i = 0; i < width * height; i += 97) {
    const unsigned char* p = pixels + 3 * i;
    colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
  }
  const unsigned char* sky = pixels + 3 * (10 * width + width / 2);
  EXPECT_GT(sky[2], sky[0]) << "the top of the picture is blue sky";
  EXPECT_GT(colours.size(), 100u) << "a lit course has many shades, a blank screen one";
  stbi_image_free(pixels);
}

}  // namespace
}  // namespace ll::test
