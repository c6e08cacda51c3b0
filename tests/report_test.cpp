// SPDX-License-Identifier: GPL-3.0-or-later
// The results report, the standings table and the pair matrix, checked byte for byte against
// files worked out by hand, and the way a failed write leaves the old file alone.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform.h"
#include "TourData.h"
#include "temp_dir.h"

using namespace TourData;

namespace {

// The vector counts from 0 and players from 1, so element 0 is the team of player 1. Players
// beyond the end of the vector keep the value they had: seven teams given for tour 1 leave
// Distr[1][8] alone.
void SetDistr(int tour, const std::vector<int>& teamOfPlayer) {
    for (std::size_t i = 0; i < teamOfPlayer.size(); ++i) Distr[tour][i + 1] = teamOfPlayer[i];
}

// Two teams of four, questions 1-3, 4-6 and the long tour 7-10. Tour 1 is played by seven players,
// so team A is one short; Новиков joins after it (team 0 there); tour 3 has not started. The
// operator marked tour 2 but never left its page, so its ratings are still to be computed.
void SetUpShortTournament() {
    // The teams are written in by hand instead of being drawn, so the files can be compared with
    // fixed ones. The steps follow a real game: Новиков is registered only after tour 1 has been
    // scored, and CalcDummies runs again because the number of players has changed.
    InitData();
    Nteam = 2;
    Ninte = 4;
    Nqint = 3;
    Nques = 10;
    CalcTours();
    RegisterPlayer("Иванов", 0);
    RegisterPlayer("Петров", 2);
    RegisterPlayer("Сидоров", 0);
    RegisterPlayer("Козлов", 5);
    RegisterPlayer("Орлов", 0);
    RegisterPlayer("Белов", 1);
    RegisterPlayer("Зайцев", 0);
    CalcDummies();

    ToursBuilt = 1;
    CurTour = 1;
    // Each question starts at the number of teams. In the ratings expected below, a question is
    // worth the number of teams that did not answer it: with two teams, 1 if one answered and 0 if
    // both did.
    for (int q = 1; q <= Nques; ++q) QValue[q] = Nteam;
    SetDistr(1, {2, 1, 2, 2, 1, 2, 1});
    ToggleAnswer(1, 1, 1);
    ToggleAnswer(1, 1, 2);
    ToggleAnswer(2, 1, 3);
    TeamTourScore(1, 1);
    TeamTourScore(2, 1);

    RegisterPlayer("Новиков", 0);
    CalcDummies();
    ToursBuilt = 2;
    CurTour = 2;
    SetDistr(2, {1, 2, 2, 1, 1, 2, 2, 1});
    // The last argument counts within the tour, so in tour 2 the numbers 1 and 3 mean questions 4
    // and 6.
    ToggleAnswer(1, 2, 1);
    ToggleAnswer(2, 2, 1);
    ToggleAnswer(2, 2, 3);
}

std::string Fixture(const std::string& name) {
    return ReadBytes(std::string(TEST_DATA_DIR "/") + name);
}

// The order of a directory listing is unspecified, so the names are sorted before comparing. Tests
// compare the whole list, which also shows up any temporary file left behind.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShortTournament, WritesTheThreeFilesByteForByte) {
    SetUpShortTournament();
    TempDir dir;
    // If the new report were written over the old one without shortening it, the rest of the 10000
    // characters would remain at the end and the comparison would fail.
    WriteBytes(dir / "tmp.html", std::string(10000, 'x'));  // an older, longer report
    WriteResultsHtml(dir.path());
    WriteResultsCsv(dir.path());
    WriteStatistics(dir.path());
    EXPECT_EQ(ReadBytes(dir / "tmp.html"), Fixture("short_tmp.html"));
    EXPECT_EQ(ReadBytes(dir / "out.csv"), Fixture("short_out.csv"));
    EXPECT_EQ(ReadBytes(dir / "analys.txt"), Fixture("short_analys.txt"));
    EXPECT_EQ(FilesIn(dir.path()),
              (std::vector<std::string>{"analys.txt", "out.csv", "tmp.html", "zelvar.css"}));
}

TEST(StyleSheet, WrittenBesideTheReportOnceAndNeverOverwritten) {
    SetUpShortTournament();
    TempDir dir;
    WriteResultsHtml(dir.path());
    const std::string written = ReadBytes(dir / "zelvar.css");
    EXPECT_NE(written.find("td {"), std::string::npos) << written;
    EXPECT_NE(written.find("@media print"), std::string::npos) << written;

    // The organiser's own sheet stays as he made it, through any number of reports.
    const std::string own = "td { color: green; }\n";
    // Two reports follow, so the sheet must survive both the first one that finds it and the next.
    WriteBytes(dir / "zelvar.css", own);
    WriteResultsHtml(dir.path());
    WriteResultsHtml(dir.path());
    EXPECT_EQ(ReadBytes(dir / "zelvar.css"), own);

#ifndef _WIN32  // links there need a privilege the operator does not have
    // So does a link to a sheet kept elsewhere, even one whose target is gone.
    TempDir linked;
    // The target is never created, so the link dangles. An existence test that follows links would
    // report no sheet, and writing then would either replace the link or create shared.css through
    // it; the checks below exclude both.
    std::filesystem::create_symlink(linked / "shared.css", linked / "zelvar.css");
    WriteResultsHtml(linked.path());
    EXPECT_TRUE(std::filesystem::is_symlink(linked / "zelvar.css"));
    EXPECT_FALSE(std::filesystem::exists(linked / "shared.css"));
    EXPECT_EQ(FilesIn(linked.path()), (std::vector<std::string>{"tmp.html", "zelvar.css"}));
#endif
}

TEST(ShortTournament, ReportLeavesPlainSumsFreshRatingsAndPlaces) {
    SetUpShortTournament();
    TempDir dir;
    WriteResultsHtml(dir.path());
    // Tour 2 was left unscored, so these values show that writing the report computes them. Team 1
    // answered only question 4, which both teams got, for 0; team 2 also answered question 6
    // alone, for 1.
    EXPECT_EQ(TourR[1][2], 0);
    EXPECT_EQ(TourR[2][2], 1);
    // Петров played tour 1 in team 1 (two answers, rating 2) and tour 2 in team 2 (two answers,
    // rating 1), so he has 4 and 3. Зайцев has the same, and the lower player number takes first
    // place. Places are not shared here.
    const struct {
        int sum, r, place;
    } expected[] = {{2, 1, 6}, {4, 3, 1}, {3, 2, 3}, {2, 1, 7},
                    {3, 2, 4}, {3, 2, 5}, {4, 3, 2}, {1, 0, 8}};
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(Players[i].Name);
        EXPECT_EQ(Players[i].Sum, expected[i - 1].sum);
        EXPECT_EQ(Players[i].R, expected[i - 1].r);
        EXPECT_EQ(Players[i].Place, expected[i - 1].place);
    }
}

#ifndef _WIN32
// Makes writes past a few bytes fail, as a full disk does, for as long as it lives.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error instead. Only the soft limit is lowered, so the
    // destructor can raise it again. The limit holds for the whole process, so an object of this
    // class should live only around the write under test.
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal handler comes back, so no write in between can end
        // the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
#endif

TEST(WriteFailure, KeepsTheOldFileRemovesTheTemporaryAndNamesFileAndCause) {
    const struct {
        const char* file;
        std::function<void(const std::filesystem::path&)> write;
    } writers[] = {
        {"tmp.html", [](const std::filesystem::path& d) { WriteResultsHtml(d); }},
        {"out.csv", [](const std::filesystem::path& d) { WriteResultsCsv(d); }},
        {"analys.txt", [](const std::filesystem::path& d) { WriteStatistics(d); }},
    };
    const std::string oldText = "старый файл\r\n";
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.file);
        SetUpShortTournament();
        TempDir dir;
        // One folder for each kind of failure: "plain" is a file used as if it were a folder,
        // "taken" has a folder where the output file should go, and "full" holds an older file
        // that must survive.
        WriteBytes(dir / "plain", "x");
        std::filesystem::create_directory(dir / "taken");
        std::filesystem::create_directory(dir / "taken" / writer.file);
        std::filesystem::create_directory(dir / "full");
        WriteBytes(dir / "full" / writer.file, oldText);

        struct Failure {
            const char* label;
            std::filesystem::path folder;
            std::string cause;
            bool diskFull;
        };
        std::vector<Failure> failures = {
            {"parent is a file", dir / "plain", "в пути есть файл там, где должна быть папка",
             false},
            {"target is a folder", dir / "taken", "это папка, а не файл", false},
        };
#ifndef _WIN32  // a full disk is made with RLIMIT_FSIZE
        failures.push_back({"disk full", dir / "full", "файл слишком велик", true});
#endif
        for (const auto& failure : failures) {
            SCOPED_TRACE(failure.label);
            const std::filesystem::path target = failure.folder / writer.file;
            try {
#ifndef _WIN32
                if (failure.diskFull) {
                    // The limit lives in this inner block, so it is gone before the catch block
                    // runs, and the test's own messages can be written in full.
                    FileSizeLimit limit;
                    writer.write(failure.folder);
                }
#endif
                if (!failure.diskFull) writer.write(failure.folder);
                // Reached only when the writer returned without throwing, which is itself a
                // failure.
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                const std::string text = e.what();
                EXPECT_NE(text.find(platform::Utf8(target)), std::string::npos) << text;
                EXPECT_NE(text.find(failure.cause), std::string::npos) << text;
            }
        }
        EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / writer.file));
        // A single entry proves that the failed write left no temporary file beside the target.
        EXPECT_EQ(FilesIn(dir / "taken"), std::vector<std::string>{writer.file});
        EXPECT_EQ(ReadBytes(dir / "full" / writer.file), oldText);
        EXPECT_EQ(FilesIn(dir / "full"), std::vector<std::string>{writer.file});
    }
}

// One team, one question answered by it, three players with the given starting counts.
std::string ReportOfOneTeam(const std::vector<std::string>& names, const std::vector<int>& t0) {
    InitData();
    Nteam = 1;
    Ninte = 4;
    Nqint = 3;
    Nques = 3;
    CalcTours();
    for (std::size_t i = 0; i < names.size(); ++i) RegisterPlayer(names[i], t0[i]);
    CalcDummies();
    ToursBuilt = 1;
    CurTour = 1;
    for (int q = 1; q <= Nques; ++q) QValue[q] = Nteam;
    SetDistr(1, std::vector<int>(names.size(), 1));
    ToggleAnswer(1, 1, 1);
    TempDir dir;
    WriteResultsHtml(dir.path());
    return ReadBytes(dir / "tmp.html");
}

// The captain is the member shown in bold. With starting counts 0, 255, 0 and one answer each, the
// totals are 1, 256, 1; kept in eight bits, 256 would become 0 and the first player would lead.
// With 3, 3, 0 the totals are 4, 4, 1 and the earlier of the two equals is chosen.
TEST(ResultsReport, CaptainHasTheHighestStartingCountPlusAnswers) {
    const struct {
        const char* label;
        std::vector<int> t0;
        std::string captain;
    } cases[] = {
        {"starting count 255 does not wrap", {0, 255, 0}, "Второй"},
        {"tie keeps the earliest", {3, 3, 0}, "Первый"},
        {"last member can lead", {0, 1, 2}, "Третий"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string html = ReportOfOneTeam({"Первый", "Второй", "Третий"}, c.t0);
        EXPECT_NE(html.find("<tr><td><b>" + c.captain + "</b></td></tr>\r\n"), std::string::npos);
        // The starting count decides the captain but is not part of Sum, which holds only the one
        // answer given.
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(Players[i].Sum, 1);
    }
}

TEST(ResultsReport, EscapesMarkupInNames) {
    const struct {
        std::string name, escaped;
    } cases[] = {
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"Кот\"", "&quot;Кот&quot;"},
        {"Ёжиков 'Ёж'", "Ёжиков 'Ёж'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string html = ReportOfOneTeam({c.name}, {0});
        EXPECT_NE(html.find("<tr><td><b>" + c.escaped + "</b></td></tr>\r\n"), std::string::npos);
        EXPECT_NE(html.find("<tr><td>" + c.escaped + "&nbsp;</td>"), std::string::npos);
        // A name without special characters is equal to its escaped form and must be present, so
        // only a changed name is required to be absent in its raw form.
        if (c.name != c.escaped) {
            EXPECT_EQ(html.find(c.name), std::string::npos);
        }
    }
}

TEST(TableExport, NamesNeitherBreakTheColumnsNorRunAsFormulas) {
    // A field is quoted when it holds a semicolon or a quote, and quotes inside are doubled; a
    // comma does not separate columns and changes nothing. A name whose first character is "=",
    // "+", "-" or "@" gets an apostrophe in front. The sign later in the name, or after a space,
    // has no effect.
    const struct {
        std::string name, field;
    } cases[] = {
        {"Иванов;Петров", "\"Иванов;Петров\""},
        {"Иван \"Грозный\"", "\"Иван \"\"Грозный\"\"\""},
        // a line break never reaches the files: registering made it a space
        {"две\r\nстроки", "две  строки"},
        {"одна\nстрока", "одна строка"},
        {"Иванов, Пётр", "Иванов, Пётр"},
        {"=HYPERLINK(\"http://x\";\"Жми\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"Жми\"\")\""},
        {"=1+1", "'=1+1"},
        {"+7 (900) 000", "'+7 (900) 000"},
        {"-Иванов", "'-Иванов"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"Иванов=Петров", "Иванов=Петров"},
        {" =1+1", " =1+1"},
        {"'=1+1", "'=1+1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string html = ReportOfOneTeam({c.name, "Второй"}, {0, 0});
        if (c.name.find_first_of("&<>\"") ==
            std::string::npos) {  // the report shows names as stored
            // Compares with the cleaned name because registering has already turned line breaks
            // into spaces.
            EXPECT_NE(html.find("<b>" + CleanName(c.name) + "</b>"), std::string::npos);
        }
        TempDir dir;
        WriteResultsCsv(dir.path());
        WriteStatistics(dir.path());
        // The fields are name, rating, one per question, and the sum. The rating is 0 because the
        // only team answered the question. The second player's line shows that the first name did
        // not shift the rows.
        EXPECT_EQ(ReadBytes(dir / "out.csv"), c.field + ";0;1;0;0;1\r\nВторой;0;1;0;0;1\r\n");
        EXPECT_EQ(ReadBytes(dir / "analys.txt"), c.field + ";00;1;\r\nВторой;1;00;\r\n");
    }
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Returns the first such line without its line break, or an empty string if there is none. The
// search includes the preceding "\r\n", so the very first line of the text is never found. For
// "a\r\nbcd\r\n" and "b", at is 1 and the next break is at 6, so 6 - 1 - 2 = 3 characters are
// taken: "bcd".
std::string LineStartingWith(const std::string& text, const std::string& start) {
    const auto at = text.find("\r\n" + start);
    if (at == std::string::npos) return {};
    return text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
}

TEST(ResultsReport, TeamsPastZGetTheNextCharacters) {
    InitData();
    Nteam = 27;
    TempDir dir;
    WriteResultsHtml(dir.path());
    const std::string html = ReadBytes(dir / "tmp.html");
    // Letters are counted on from "A": team 26 is "Z" and team 27 gets the next character code,
    // "[". Only Nteam is changed after InitData, so the 12 tours come from the parameters it
    // leaves.
    EXPECT_EQ(Count(html, "<td>Команда Z</td><td>Команда [</td></tr>\r\n"), 12);
    EXPECT_EQ(Count(html, "\r\n<tr><td>[</td>"), 12);
}

TEST(ResultsReport, BeforeTheFirstTourWithABrokenTourRuleEveryTourIsLong) {
    InitData();
    // 17 questions in tours of 6 make two tours with 5 left over, more than one extra for each
    // tour. Both tours then come out with 7 questions, 14 in all, while the header of the results
    // table still numbers all 17.
    Nques = 17;
    Nqint = 6;
    CalcTours();
    RegisterPlayer("Один", 0);
    TempDir dir;
    WriteResultsHtml(dir.path());
    const std::string html = ReadBytes(dir / "tmp.html");
    const std::string header = LineStartingWith(html, "<tr><td>N</td><td>&nbsp;R&nbsp;</td>");
    EXPECT_EQ(Count(header, "<td>"), 2 + 17 + 1);
    EXPECT_NE(header.find("<td>&nbsp;&nbsp;9</td><td>10</td>"), std::string::npos);
    const std::string row = LineStartingWith(html, "<tr><td>Один&nbsp;</td>");
    // The zeros are the rating, 14 answers and the sum. The count of all cells below adds the
    // name, so the row has fewer answer cells than its header has questions.
    EXPECT_EQ(Count(row, "<td>0</td>"), 1 + 14 + 1);
    EXPECT_EQ(Count(row, "<td>"), 2 + 14 + 1);
    EXPECT_NE(
        html.find("\r\n<td>8</td><td>9</td><td>10</td><td>11</td><td>12</td><td>13</td><td>14</td>"
                  "<td>Sum</td></tr>\r\n"),
        std::string::npos);
}

// Empty parts are kept, and a text that ends with the separator gives an empty last part. That is
// why 210 lines are expected as 211 parts further down.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The largest tournament the inputs allow, played to the end: 35 teams of 6, 80 questions in 26
// tours (the last two long). Every figure in the files must agree with the marks they come from.
TEST(LargestTournament, FilesAgreeWithTheMarks) {
    InitData();
    SeedRandom(26);
    Nteam = 35;
    Ninte = 6;
    Nques = 80;
    Nqint = 3;
    CalcTours();
    for (int i = 1; i <= 210; ++i) RegisterPlayer("Игрок " + std::to_string(i), i);
    CalcDummies();
    for (int t = 1; t <= 26; ++t) {
        StartNextTour();
        for (int k = 1; k <= TourLength(t); ++k) {
            for (int j = 1; j <= Nteam; ++j) {
                // Since 7 * j changes by 3 modulo 4 from one team to the next, exactly one in four
                // consecutive teams answers a given question, 8 or 9 of the 35. Team 3, for
                // example, answers question 2 of tour 1: 21 + 6 + 1 = 28.
                if ((j * 7 + k * 3 + t) % 4 == 0) ToggleAnswer(j, t, k);
            }
        }
        // Scoring waits until all teams are marked, because the worth of a question depends on how
        // many teams answered it.
        for (int j = 1; j <= Nteam; ++j) TeamTourScore(j, t);  // the tour's page was left
        CurTour = t;
    }
    ASSERT_EQ(ToursBuilt, 26);
    TempDir dir;
    WriteResultsHtml(dir.path());
    WriteResultsCsv(dir.path());
    WriteStatistics(dir.path());

    const std::string html = ReadBytes(dir / "tmp.html");
    EXPECT_EQ(Count(html, "<tr><td>Тур "), 26);
    EXPECT_EQ(Count(html, "<td>Команда c</td></tr>\r\n"), 26);  // team 35
    // The first 24 tours take 72 questions, tour 25 takes 73 to 76, and the last one is left with
    // 77 to 80.
    EXPECT_NE(html.find("\r\n<td>77</td><td>78</td><td>79</td><td>80</td><td>Sum</td></tr>\r\n"),
              std::string::npos);

    // Sum and R against the answer columns; places in falling Sum, then R, then player number.
    const std::vector<std::string> csv = Split(ReadBytes(dir / "out.csv"), "\r\n");
    ASSERT_EQ(csv.size(), 211u);
    // The largest possible key lets the first row pass the comparison with its predecessor.
    std::pair<unsigned, int> previous = {UINT32_MAX, 0};  // key, player
    for (int place = 1; place <= 210; ++place) {
        SCOPED_TRACE(csv[place - 1]);
        const std::vector<std::string> fields = Split(csv[place - 1], ";");
        ASSERT_EQ(fields.size(), 1u + 1 + 80 + 1);
        const int player = std::stoi(fields[0].substr(fields[0].rfind(' ') + 1));
        EXPECT_EQ(Players[player].Place, place);
        unsigned answered = 0, rating = 0;
        for (int q = 1; q <= 80; ++q) {
            if (fields[1 + q] == "1") {
                ++answered;
                rating += QValue[q];
            }
        }
        EXPECT_EQ(fields.back(), std::to_string(answered));
        EXPECT_EQ(fields[1], std::to_string(rating));
        // An answered question is worth at most 34, so the rating is at most 80 * 34 = 2720, below
        // the factor 35 * 80 = 2800. One more answer therefore always outweighs any rating: 3
        // answers with rating 20 give 8420. Equal keys must come in rising player number.
        const unsigned key = answered * 35 * 80 + rating;
        EXPECT_TRUE(key < previous.first || (key == previous.first && player > previous.second));
        previous = {key, player};
    }

    // The pair matrix: symmetric, and every player had five team-mates in each of the 26 tours.
    const std::vector<std::string> matrix = Split(ReadBytes(dir / "analys.txt"), "\r\n");
    ASSERT_EQ(matrix.size(), 211u);
    // The unused row 0 makes the index equal to the player number, and the name in column 0 does
    // the same for the columns.
    std::vector<std::vector<std::string>> rows(1);
    for (int i = 1; i <= 210; ++i) {
        rows.push_back(Split(matrix[i - 1], ";"));
        // Lines of the matrix end with a semicolon, so the split gives the name, 210 numbers and
        // one empty part.
        ASSERT_EQ(rows[i].size(), 1u + 210 + 1);
        EXPECT_EQ(rows[i][0], Players[i].Name);
        EXPECT_EQ(rows[i][i], "00");
        int met = 0;
        for (int j = 1; j <= 210; ++j) met += j == i ? 0 : std::stoi(rows[i][j]);
        // 210 players fill the 35 teams of 6 exactly, so no team is short in any tour and each row
        // adds up to 130.
        EXPECT_EQ(met, 26 * 5) << Players[i].Name;
    }
    for (int i = 1; i <= 210; ++i) {
        for (int j = 1; j < i; ++j) EXPECT_EQ(rows[i][j], rows[j][i]) << i << ", " << j;
    }
}

}  // namespace
