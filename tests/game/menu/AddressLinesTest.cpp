/*
 * Checks AddressInLines against a table in which each row gives an address, a line length and the
 * exact text expected back. One parameterised test runs the rows, so a new breaking rule is
 * covered by adding a row.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/menu/AddressLines.h"

namespace ll::test {
namespace {

struct LinesCase {
  const char* name;
  std::string address;
  std::size_t lineLength;
  std::string lines;
};

class AddressLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(AddressLinesTest, BreaksWhereThePiecesJoinAndOnlyWhereNeeded) {
  const LinesCase& c = GetParam();
  EXPECT_EQ(game::AddressInLines(c.address, c.lineLength), c.lines);
}

// Length counts bytes, not characters: three two-byte letters at length 3 come back one to a line.
// With 30, the 33-byte address breaks after the 26 bytes that end in a slash; with 20, after the
// 18 that end in a dot.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressLinesTest,
    ::testing::Values(
        LinesCase{"Fits", "https://ledgeline.example/privacy", 34, "https://ledgeline.example/privacy"},
        LinesCase{"ExactlyALine", "https://ledgeline.example/privacy", 33, "https://ledgeline.example/privacy"},
        LinesCase{"AfterTheLastSlashThatFits", "https://ledgeline.example/privacy", 30,
                  "https://ledgeline.example/\nprivacy"},
        LinesCase{"AfterADot", "https://ledgeline.example/privacy", 20, "https://ledgeline.\nexample/privacy"},
        LinesCase{"QueryMarks", "https://a.example/p?lang=en&x=1", 22, "https://a.example/p?\nlang=en&x=1"},
        LinesCase{"NoMarkIsCut", "abcdefghij", 4, "abcd\nefgh\nij"},
        LinesCase{"ControlCharactersShowAsCodes", "https://a.b/\nx", 40, "https://a.b/\\x0ax"},
        LinesCase{"NeverInsideACharacter", "\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\n\xc3\xa9\n\xc3\xa9"},
        LinesCase{"NoLengthIsOneCharacterALine", "abc", 0, "a\nb\nc"}, LinesCase{"Empty", "", 10, ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ll::test
