// SPDX-License-Identifier: GPL-3.0-or-later
// The player list file: splitting a line into name and starting count, and loading a file.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Platform.h"
#include "TourData.h"
#include "temp_dir.h"

using namespace TourData;
using namespace std::string_literals;

namespace {

// Two tables carry most of the checks: single lines, which the parser splits in place, and the
// bytes of whole files, which are written to a temporary folder and loaded. A load fills the
// global player tables, so each load test resets them first and afterwards compares the complete
// list, order and starting counts included. Separate tests cover stored sample files, loading over
// an existing list, a very long path, and failures, after which the list must be the one from
// before.
struct ParseCase {
    const char* label;
    std::string line;
    std::string name;
    unsigned t0;
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class ParsePlayerLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsePlayerLineTest, SplitsNameAndStartingCount) {
    const ParseCase& c = GetParam();
    // The parser shortens the string it is given to the name, so it works on a copy of the
    // constant parameter.
    std::string line = c.line;
    // No case expects 99, so a parser that left the count unset would fail in all of them.
    std::uint8_t t0 = 99;
    ParsePlayerLine(line, t0);
    EXPECT_EQ(line, c.name);
    // Widened because a uint8_t would be printed as a character.
    EXPECT_EQ(unsigned{t0}, c.t0);
}

// The separator is the last space that is not the line's final byte, and what follows must be a
// number once blanks are dropped. So "Иванов 12 " splits before "12 ", but with two trailing
// spaces the split falls between them, only a space is left to read, and the whole line stays the
// name. The number must fit 32 unsigned bits and is kept modulo 256: 300 gives 44, and 256 gives 0
// but is still taken off the name, while 4294967296 stays in it. A prefix sets the base: $10 is
// 16, %101 is 5, &17 is 15.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsePlayerLineTest,
    testing::Values(ParseCase{"SurnameAndNumber", "Иванов 12", "Иванов", 12},
                    ParseCase{"SurnameAndFirstName", "Иванов Пётр", "Иванов Пётр", 0},
                    ParseCase{"SingleWord", "Иванов", "Иванов", 0},
                    ParseCase{"EmptyLine", "", "", 0}, ParseCase{"SingleCharacter", "7", "7", 0},
                    ParseCase{"TwoSpacesKeepOneInName", "Иванов  7", "Иванов ", 7},
                    ParseCase{"ByteKeptModulo256", "Иванов 300", "Иванов", 44},
                    ParseCase{"Exactly256IsZeroButParses", "Иванов 256", "Иванов", 0},
                    ParseCase{"LargestUnsigned32", "Иванов 4294967295", "Иванов", 255},
                    ParseCase{"PastUnsigned32", "Иванов 4294967296", "Иванов 4294967296", 0},
                    ParseCase{"ManyLeadingZeros", "Иванов 0000000000000000000007", "Иванов", 7},
                    ParseCase{"MinusRefused", "Иванов -5", "Иванов -5", 0},
                    ParseCase{"PlusAccepted", "Иванов +7", "Иванов", 7},
                    ParseCase{"PlusAlone", "Иванов +", "Иванов +", 0},
                    ParseCase{"DoublePlus", "Иванов ++7", "Иванов ++7", 0},
                    ParseCase{"DollarHex", "Иванов $10", "Иванов", 16},
                    ParseCase{"PlusDollarHex", "Иванов +$1f", "Иванов", 31},
                    ParseCase{"LowerXHex", "Иванов x1F", "Иванов", 31},
                    ParseCase{"UpperXHex", "Иванов X1f", "Иванов", 31},
                    ParseCase{"ZeroXHex", "Иванов 0x20", "Иванов", 32},
                    ParseCase{"ZeroUpperXHex", "Иванов 0XFF", "Иванов", 255},
                    ParseCase{"HexPrefixWithoutDigits", "Иванов 0x", "Иванов 0x", 0},
                    ParseCase{"DollarWithoutDigits", "Иванов $", "Иванов $", 0},
                    ParseCase{"HexDigitOutOfRange", "Иванов $1G", "Иванов $1G", 0},
                    ParseCase{"Binary", "Иванов %101", "Иванов", 5},
                    ParseCase{"BinaryDigitOutOfRange", "Иванов %102", "Иванов %102", 0},
                    ParseCase{"Octal", "Иванов &17", "Иванов", 15},
                    ParseCase{"OctalDigitOutOfRange", "Иванов &8", "Иванов &8", 0},
                    ParseCase{"HexLettersWithoutPrefix", "Иванов 1a", "Иванов 1a", 0},
                    ParseCase{"Fraction", "Иванов 1.5", "Иванов 1.5", 0},
                    ParseCase{"OneTrailingSpaceIsStripped", "Иванов 12 ", "Иванов", 12},
                    ParseCase{"TwoTrailingSpacesLeaveTheLine", "Иванов 12  ", "Иванов 12  ", 0},
                    ParseCase{"TrailingTabIsStripped", "Иванов 12\t", "Иванов", 12},
                    ParseCase{"TabDoesNotSeparate", "Иванов\t12", "Иванов\t12", 0},
                    ParseCase{"TabAfterSpaceIsStripped", "Иванов \t12", "Иванов", 12},
                    ParseCase{"OnlyLastWordCounts", "Иванов 1 2", "Иванов 1", 2},
                    ParseCase{"SpaceThenDigitGivesEmptyName", " 5", "", 5},
                    ParseCase{"SpaceAtNextToLastPosition", "Иванов 5", "Иванов", 5},
                    ParseCase{"SpaceInLastPositionNeverTaken", "Иванов ", "Иванов ", 0},
                    ParseCase{"LoneSpace", " ", " ", 0}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

using Roster = std::vector<std::pair<std::string, unsigned>>;

Roster CurrentRoster() {
    Roster roster;
    // Rows count from 1 up to and including Nplayers. The roster holds copies, so it can also
    // serve as a snapshot to compare with after a later load.
    for (int i = 1; i <= Nplayers; ++i) roster.emplace_back(Players[i].Name, Players[i].T0);
    return roster;
}

// The count is of characters, not bytes: 127 times "я" is 254 bytes.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// The encoding comes last and has a default, so only the Windows-1251 cases need to name it.
struct LoadCase {
    const char* label;
    std::string bytes;
    Roster players;
    FileEncoding encoding = FileEncoding::Utf8;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.label; }

class LoadPlayerFileTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadPlayerFileTest, ReadsOnePlayerPerLine) {
    const LoadCase& c = GetParam();
    TempDir dir;
    WriteBytes(dir / "players.txt", c.bytes);
    InitData();
    // The returned encoding is the one the loader settled on from the bytes; no case tells it in
    // advance.
    EXPECT_EQ(LoadPlayerFile(dir / "players.txt"), c.encoding);
    EXPECT_EQ(CurrentRoster(), c.players);
    // Places must follow the order of the lines, starting at 1.
    for (int i = 1; i <= Nplayers; ++i) EXPECT_EQ(Players[i].Place, i);
}

const std::string Ya = "я";           // two bytes
const std::string Euro = "€";         // three bytes
const std::string Smile = "😀";        // four bytes
const std::string YaCp1251 = "\xDF";  // "Я" in Windows-1251
// U+FFFD in UTF-8. It is expected for the byte 0x98, which Windows-1251 leaves undefined.
const std::string Replacement = "\xEF\xBF\xBD";
constexpr FileEncoding Cp1251 = FileEncoding::Windows1251;

// The cut at 255 bytes comes before the split, so a number behind 260 letters is lost, and it
// never leaves part of a character: "ab" and 84 three-byte signs make 254 bytes, as an 85th would
// end at 257, but 85 signs alone make exactly 255. In Windows-1251 a letter is one byte when the
// line is cut and two when stored. 200 letters and " 7" therefore keep the 7, though the name, 400
// bytes in UTF-8, shrinks to 127 letters; 255 letters fill the line and push the number out.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadPlayerFileTest,
    testing::Values(
        LoadCase{"CrLfAfterLastLine", "A 1\r\nB 2\r\n", {{"A", 1}, {"B", 2}}},
        LoadCase{"NoBreakAfterLastLine", "A 1\r\nB 2", {{"A", 1}, {"B", 2}}},
        LoadCase{"ExtraCrLfAddsEmptyPlayer", "A\r\nB\r\n\r\n", {{"A", 0}, {"B", 0}, {"", 0}}},
        LoadCase{"CtrlZAfterLastBreakAddsNothing", "A\r\nB\r\n\x1a", {{"A", 0}, {"B", 0}}},
        LoadCase{"CtrlZEndsLineAndFile",
                 "A\r\nB 3\x1a"
                 "C\r\nD\r\n",
                 {{"A", 0}, {"B", 3}}},
        LoadCase{"LoneCrAndLf", "A\rB\nC", {{"A", 0}, {"B", 0}, {"C", 0}}},
        LoadCase{"LfThenCrIsTwoBreaks", "A\n\rB", {{"A", 0}, {"", 0}, {"B", 0}}},
        LoadCase{"CrThenCrLf", "\r\r\n", {{"", 0}, {"", 0}}},
        // the file is read in blocks of 64 KiB: this CR ends one block, its LF starts the next
        LoadCase{"CrLfAcrossReadBlocks",
                 std::string(65535, 'a') + "\r\nB 2",
                 {{std::string(255, 'a'), 0}, {"B", 2}}},
        LoadCase{"EmptyFile", "", {}}, LoadCase{"OnlyCtrlZ", "\x1a", {}},
        LoadCase{"OnlyBreak", "\r\n", {{"", 0}}},
        LoadCase{"ByteOrderMarkStaysInFirstName",
                 "\xEF\xBB\xBF"
                 "A 5\r\nB 6\r\n",
                 {{"\xEF\xBB\xBF"
                   "A",
                   5},
                  {"B", 6}}},
        LoadCase{"LongAsciiLineCutAt255",
                 std::string(300, 'a') + "\r\nB 3",
                 {{std::string(255, 'a'), 0}, {"B", 3}}},
        LoadCase{"NumberPastTheCutIsLost",
                 std::string(260, 'a') + " 12\r\n",
                 {{std::string(255, 'a'), 0}}},
        LoadCase{"TwoByteCharacterNotSplit", Repeat(Ya, 150), {{Repeat(Ya, 127), 0}}},
        LoadCase{
            "TwoByteCharacterEndingAtTheCut", "a" + Repeat(Ya, 150), {{"a" + Repeat(Ya, 127), 0}}},
        LoadCase{
            "ThreeByteCharacterNotSplit", "ab" + Repeat(Euro, 100), {{"ab" + Repeat(Euro, 84), 0}}},
        LoadCase{"ThreeByteCharacterEndingAtTheCut", Repeat(Euro, 100), {{Repeat(Euro, 85), 0}}},
        LoadCase{
            "FourByteCharacterNotSplit", "a" + Repeat(Smile, 80), {{"a" + Repeat(Smile, 63), 0}}},
        // Control bytes become spaces once the line is split: a tab still does not separate.
        LoadCase{"ControlBytesBecomeSpaces",
                 "Н\0ль 1\r\nТаб\t2\r\n\x1b[1mЖирный\x7f 3"s,
                 {{"Н ль", 1}, {"Таб 2", 0}, {" [1mЖирный\x7f", 3}}},
        // Anything that is not valid UTF-8 is read as Windows-1251, the whole file alike.
        LoadCase{"Windows1251",
                 "\xC8\xE2\xE0\xED\xEE\xE2 12\r\n\xB8\xEB\xEA\xE0",
                 {{"Иванов", 12}, {"ёлка", 0}},
                 Cp1251},
        LoadCase{"OneBrokenByteMakesTheWholeFileWindows1251",
                 "Я 1\r\n\xDF 2",
                 {{"Р\xD0\x87", 1}, {"Я", 2}},  // the two bytes of "Я" as Windows-1251: "РЇ"
                 Cp1251},
        LoadCase{"Utf8CutShortAtTheEndIsWindows1251", "\xD0", {{"Р", 0}}, Cp1251},
        LoadCase{"OverlongUtf8IsWindows1251", "\xC0\xAF", {{"АЇ", 0}}, Cp1251},
        LoadCase{"UndefinedWindows1251ByteIsReplaced",
                 "\xDF\x98\xDF",
                 {{"Я" + Replacement + "Я", 0}},
                 Cp1251},
        // The line is cut at 255 bytes as read, then its name at 255 bytes of UTF-8.
        LoadCase{"Windows1251NumberWithinTheLineIsKept",
                 Repeat(YaCp1251, 200) + " 7",
                 {{Repeat("Я", 127), 7}},
                 Cp1251},
        LoadCase{"Windows1251NumberPastTheCutIsLost",
                 Repeat(YaCp1251, 255) + " 7",
                 {{Repeat("Я", 127), 0}},
                 Cp1251},
        LoadCase{"StrayContinuationBytesAreWindows1251",
                 std::string(300, '\x80'),
                 {{Repeat("Ђ", 127), 0}},
                 Cp1251}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.label); });

TEST(LoadPlayerFile, ReadsTheSampleFile) {
    InitData();
    // TEST_DATA_DIR is a string literal set by the build, joined to the file name by the compiler.
    LoadPlayerFile(TEST_DATA_DIR "/players_mixed.txt");
    // The first name keeps the byte order mark, as in the table above; the loader does not strip
    // it.
    const Roster expected = {{"\xEF\xBB\xBFИванов", 12},
                             {"Петров Пётр", 0},
                             {"Сидоров ", 7},
                             {"", 0},
                             {"Козлов", 16},
                             {"Орлов", 44},
                             {"Белов -5", 0}};
    EXPECT_EQ(CurrentRoster(), expected);
}

TEST(LoadPlayerFile, ReadsAWindows1251File) {
    InitData();
    EXPECT_EQ(LoadPlayerFile(TEST_DATA_DIR "/players_cp1251.txt"), FileEncoding::Windows1251);
    // Ё, № and € lie outside the block of ordinary Cyrillic letters in Windows-1251, so they check
    // the rest of its table. The last name ends in a byte that has no character there.
    const Roster expected = {{"Иванов", 12},     {"Петров Пётр", 0}, {"Ёлкин ", 3},
                             {"№1 Смирнов", 16}, {"Евро €", 7},      {"Кривой\xEF\xBF\xBD", 5}};
    EXPECT_EQ(CurrentRoster(), expected);
}

TEST(LoadPlayerFile, ReplacesThePlayersAddedByHand) {
    InitData();
    // Players are present before the load, so one that appended would end with 25 players instead
    // of 20.
    for (int i = 1; i <= 5; ++i) RegisterPlayer("Ручной " + std::to_string(i), 3);
    TempDir dir;
    std::string twenty, full;
    for (int i = 1; i <= 20; ++i)
        twenty += "Игрок" + std::to_string(i) + " " + std::to_string(i) + "\r\n";
    // Exactly as many lines as there are places, each with its break: the last break must not
    // count as the start of one player more.
    for (int i = 1; i <= MaxPlayers; ++i) full += "П" + std::to_string(i) + "\r\n";
    WriteBytes(dir / "twenty.txt", twenty);
    WriteBytes(dir / "full.txt", full);

    LoadPlayerFile(dir / "twenty.txt");
    ASSERT_EQ(Nplayers, 20);
    EXPECT_EQ(Players[1].Name, "Игрок1");
    EXPECT_EQ(Players[20].Name, "Игрок20");
    EXPECT_EQ(Players[20].T0, 20);

    // Fits only if the twenty players from the previous load are gone.
    LoadPlayerFile(dir / "full.txt");
    ASSERT_EQ(Nplayers, MaxPlayers);
    // Also fixes MaxPlayers at 255, since the names are numbered by line.
    EXPECT_EQ(Players[MaxPlayers].Name, "П255");
    EXPECT_EQ(Players[MaxPlayers].Place, MaxPlayers);
}

TEST(LoadPlayerFile, UsesTheWholeLongFileName) {
    TempDir dir;
    std::filesystem::path folder = dir.path();
    // Four names of 70 bytes make 280 before the temporary folder is counted, yet each stays below
    // the 255 that file systems commonly allow for one name.
    for (int i = 0; i < 4; ++i) folder /= std::string(70, 'd');
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "players.txt";
    // Without a path this long the test would pass and prove nothing.
    ASSERT_GT(file.string().size(), 255u);
    WriteBytes(file, "Далёкий 4\r\n");
    InitData();
    LoadPlayerFile(file);
    EXPECT_EQ(CurrentRoster(), (Roster{{"Далёкий", 4}}));
}

// Every failure leaves the list exactly as it was and says which file failed and why.
TEST(LoadPlayerFile, FailureKeepsTheListAndNamesFileAndCause) {
    TempDir dir;
    WriteBytes(dir / "plain.txt", "x\r\n");
    std::string tooMany;
    // 256 lines, one more than the table holds.
    for (int i = 1; i <= MaxPlayers + 1; ++i) tooMany += "П" + std::to_string(i) + "\r\n";
    WriteBytes(dir / "too_many.txt", tooMany);
    // The 257th line has no break, so the limit must also hold for a file that ends in the middle
    // of a line.
    WriteBytes(dir / "too_many_unended.txt", tooMany + "последний");
    struct Case {
        const char* label;
        std::filesystem::path file;
        std::string cause;
    };
    // Joining an empty name gives the folder itself with a trailing separator. The third case goes
    // through plain.txt, which therefore has to exist: a missing parent would give another cause.
    std::vector<Case> cases = {
        {"missing", dir / u8"нет_такого.txt", "файл или папка не найдены"},
        {"folder", dir / "", "это папка, а не файл"},
        {"parent is a file", dir / "plain.txt" / "players.txt",
         "в пути есть файл там, где должна быть папка"},
        {"256 lines", dir / "too_many.txt", "не больше 255"},
        {"257th line without break", dir / "too_many_unended.txt", "не больше 255"},
    };
#ifndef _WIN32
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so a
    // loader that did not refuse them before reading would hang here instead of failing.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    cases.push_back({"endless device", "/dev/zero", "это не файл на диске"});
    cases.push_back({"pipe without a writer", dir / "pipe", "это не файл на диске"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Reset in every round, so that each case starts from the same two players whatever the
        // one before did.
        InitData();
        RegisterPlayer("Старый", 7);
        RegisterPlayer("Другой", 0);
        const Roster before = CurrentRoster();
        try {
            LoadPlayerFile(c.file);
            // Reached only when the load succeeds. It records a failure without throwing, so the
            // handler below is not entered and the list is still compared.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            const std::string text = e.what();
            // Only the path and the cause are looked for, which leaves the rest of the wording
            // free to change.
            EXPECT_NE(text.find(TourData::platform::Utf8(c.file)), std::string::npos) << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        }
        // Compared after the error was caught: even a file that fails at its 256th line must leave
        // none of its earlier players behind.
        EXPECT_EQ(CurrentRoster(), before);
    }
}

}  // namespace
