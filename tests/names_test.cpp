// SPDX-License-Identifier: GPL-3.0-or-later
// Names reach the tables through RegisterPlayer and UpdatePlayer, which keep them to one line of
// valid UTF-8 of at most 255 bytes.
#include <gtest/gtest.h>

#include <string>

#include "TourData.h"

using namespace TourData;
using namespace std::string_literals;

namespace {

// One table of names runs through both ways a name enters the player tables, adding a player and
// changing one, so that both are held to the same result. The tables are global, so a test calls
// InitData before it touches them and then reads the stored name back by index. The last test
// needs no tables: it feeds the cleaning function its own output and expects no change.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// Three bytes long, so a replacement may itself not fit: after 253 bytes it would end at 256 and
// is dropped, after 252 it ends at exactly 255.
const std::string Bad = "\xEF\xBF\xBD";  // U+FFFD, what a broken byte becomes

// The names are std::string because one case holds a NUL byte, at which a plain C string would
// end.
struct NameCase {
    const char* label;
    std::string given, kept;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class StoredName : public testing::TestWithParam<NameCase> {};

TEST_P(StoredName, ThroughRegisterPlayer) {
    InitData();
    ASSERT_TRUE(RegisterPlayer(GetParam().given, 4));
    // Players are counted from 1, so the first one registered after InitData is at index 1.
    EXPECT_EQ(Players[1].Name, GetParam().kept);
    EXPECT_EQ(Players[1].T0, 4);
}

TEST_P(StoredName, ThroughUpdatePlayer) {
    InitData();
    RegisterPlayer("Первый", 0);
    RegisterPlayer("Второй", 0);
    // The second of two players is changed, so that a write to the wrong row shows up in the
    // first.
    UpdatePlayer(2, GetParam().given, 9);
    EXPECT_EQ(Players[2].Name, GetParam().kept);
    EXPECT_EQ(Players[2].T0, 9);
    EXPECT_EQ(Players[1].Name, "Первый");
}

// The limit counts bytes but cuts between characters: 128 two-byte letters take 256 bytes, so 127
// of them, 254 bytes, are kept.
INSTANTIATE_TEST_SUITE_P(
    Names, StoredName,
    testing::Values(NameCase{"PlainNameUnchanged", "Иванов Пётр", "Иванов Пётр"},
                    NameCase{"EmptyStaysEmpty", "", ""},
                    NameCase{"CrLfBecomeTwoSpaces", "две\r\nстроки", "две  строки"},
                    NameCase{"LoneLf", "одна\nстрока", "одна строка"},
                    NameCase{"Tab", "Иван\tов", "Иван ов"}, NameCase{"Nul", "Иван\0ов"s, "Иван ов"},
                    NameCase{"EscapeAndUnitSeparator", "\x1b[1m\x1f", " [1m "},
                    NameCase{"DelAndSpacesKept", " Иванов\x7f ", " Иванов\x7f "},
                    NameCase{"Ascii255Kept", std::string(255, 'a'), std::string(255, 'a')},
                    NameCase{"Ascii300CutTo255", std::string(300, 'a'), std::string(255, 'a')},
                    NameCase{"TwoByteCharacterOverTheLimitDropped", Repeat("я", 128),
                             Repeat("я", 127)},
                    NameCase{"TwoByteCharacterEndingAt255Kept", std::string(253, 'a') + "я",
                             std::string(253, 'a') + "я"},
                    NameCase{"ThreeByteCharacterStraddling255Dropped", std::string(253, 'a') + "€",
                             std::string(253, 'a')},
                    NameCase{"FourByteCharacterStraddling255Dropped", std::string(252, 'a') + "😀",
                             std::string(252, 'a')},
                    NameCase{"FourByteCharacterKept", "Иванов 😀", "Иванов 😀"},
                    NameCase{"Windows1251BytesReplaced", "\xCF\xE5\xF2", Bad + Bad + Bad},
                    NameCase{"StrayContinuationByte", "a\x80z", "a" + Bad + "z"},
                    NameCase{"CharacterCutShortAtTheEnd", "Иван\xD0", "Иван" + Bad},
                    NameCase{"CharacterCutShortByALineBreak", "\xD0\nя", Bad + " я"},
                    NameCase{"OverlongSlash", "\xC0\xAF", Bad + Bad},
                    NameCase{"Surrogate", "\xED\xA0\x80", Bad + Bad + Bad},
                    NameCase{"PastU10FFFF", "\xF4\x90\x80\x80", Bad + Bad + Bad + Bad},
                    NameCase{"LargestCodePointKept", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                    NameCase{"ReplacementCountsTowardsTheLimit", std::string(253, 'a') + "\x80",
                             std::string(253, 'a')},
                    NameCase{"ReplacementFitsAt255", std::string(252, 'a') + "\x80",
                             std::string(252, 'a') + Bad},
                    NameCase{"ControlBytesPastTheLimitGone", std::string(255, 'a') + "\r\n",
                             std::string(255, 'a')}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// The rule holds whatever is given: applied again it changes nothing.
TEST(CleanName, IsStable) {
    // The inputs change length when cleaned: 300 stray bytes would grow to 900 bytes of
    // replacements, of which 85, or 255 bytes, fit.
    for (const std::string& name :
         {"\xCF\xE5\r\n"s, std::string(300, '\x80'), Repeat("я", 200), "a\0b"s}) {
        const std::string clean = CleanName(name);
        EXPECT_LE(clean.size(), MaxNameBytes);
        EXPECT_EQ(CleanName(clean), clean);
    }
}

}  // namespace
