// SPDX-License-Identifier: GPL-3.0-or-later
// How the output files are written: the temporary file beside the target and what an interrupted
// write leaves, the permissions of a replaced file, and the error texts of every file failure.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Internal.h"
#include "Platform.h"
#include "TourData.h"
#include "processes.h"
#include "temp_dir.h"

using namespace TourData;
namespace fs = std::filesystem;

namespace {

// The tests run the real writers against temporary folders and judge them by what is then on disk,
// file names, bytes and permission bits, or by the text of the exception. The writers take their
// content from the global tables, so those are filled with three players before a write that
// should succeed. Which leftovers a write removes depends on the process id in their names, so the
// tests supply ids of both ended and running processes. The error texts are compared whole, with
// the current folder moved for the relative paths.
void SetUpThreePlayers() {
    InitData();
    RegisterPlayer("Иванов", 0);
    RegisterPlayer("Петров", 0);
    RegisterPlayer("Сидоров", 0);
}

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(platform::Utf8(entry.path().filename()));
    // Directory iteration has no fixed order; sorting lets a test compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
// A write killed part-way, as SIGXFSZ does when a file grows past the limit, in a child process
// so that the signal ends the child only.
void WriteKilledPartWay(const fs::path& dir) {
    // The child gets a copy of the tables, so it writes the same three players as its parent.
    const pid_t child = fork();
    if (child == 0) {
        // An ignored SIGXFSZ would be inherited, and the write would then fail with an error
        // instead of ending the process.
        signal(SIGXFSZ, SIG_DFL);
        // 16 bytes is less than the first line alone: "Иванов;00;12;12;" with its line break takes
        // 24.
        rlimit small{16, 16};
        setrlimit(RLIMIT_FSIZE, &small);
        WriteStatistics(dir);
        // Reached only if no signal came; it ends the child here, without running the parent's
        // exit handlers or the remaining tests in it.
        _exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so the process named in the leftover is gone before the next
    // write.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGXFSZ);
}
#endif

TEST(Temporaries, LeftoverOfAKilledWriteIsRemovedByTheNextWrite) {
#ifdef _WIN32
    GTEST_SKIP() << "a write killed part-way needs RLIMIT_FSIZE and SIGXFSZ (POSIX); "
                    "OnlyLeftoversOfEndedWritersOfTheSameTargetGo covers the leftovers here";
#else
    SetUpThreePlayers();
    TempDir dir;
    WriteKilledPartWay(dir.path());
    const std::vector<std::string> left = FilesIn(dir.path());
    // A single file means that the target itself never appeared, not even half written.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".analys.txt.")) << left[0];

    WriteStatistics(dir.path());
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"analys.txt"});
    // no tour started: all of the default 12 tours count as shared
    EXPECT_EQ(ReadBytes(dir / "analys.txt"),
              "Иванов;00;12;12;\r\nПетров;12;00;12;\r\nСидоров;12;12;00;\r\n");
#endif
}

// Many leftovers never stop a write (they once did at the hundredth), and only the target's own
// temporaries of ended processes are removed.
TEST(Temporaries, OnlyLeftoversOfEndedWritersOfTheSameTargetGo) {
    SetUpThreePlayers();
    TempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    const OtherProcess other;
    const std::string running = std::to_string(other.Running());
    for (int i = 0; i < 150; ++i)
        WriteBytes(dir / (".analys.txt." + ended + "." + std::to_string(i) + ".tmp"), "x");
    // The removable form is a dot, the target, an ended process id, a number and ".tmp". The first
    // two names carry running ids, the second this test's own. The other four have the ended id
    // but fail elsewhere: another target, no number, a letter for the number, no leading dot.
    const std::vector<std::string> kept = {
        ".analys.txt." + running + ".1.tmp",  // a write in progress elsewhere
        ".analys.txt." + std::to_string(platform::ProcessId()) + ".1.tmp",
        ".out.csv." + ended + ".1.tmp",   // another target's
        ".analys.txt." + ended + ".tmp",  // not a name we give
        ".analys.txt." + ended + ".x.tmp",
        "analys.txt." + ended + ".1.tmp",
    };
    for (const std::string& name : kept) WriteBytes(dir / name, "x");

    WriteStatistics(dir.path());
    std::vector<std::string> expected = kept;
    expected.push_back("analys.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(dir.path()), expected);
}

#ifndef _WIN32
mode_t ModeOf(const fs::path& file) {
    // Zeroed so that a failed stat yields mode 0, which none of the tests expects.
    struct stat status {};
    stat(file.c_str(), &status);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    return status.st_mode & 07777;
}

#endif

TEST(Permissions, ReplacedFileKeepsItsMode) {
#ifdef _WIN32
    GTEST_SKIP() << "permission bits are POSIX's; a Windows file takes its folder's access rules";
#else
    const struct {
        const char* file;
        std::function<void(const fs::path&)> write;
    } writers[] = {
        {"tmp.html", [](const fs::path& d) { WriteResultsHtml(d); }},
        {"out.csv", [](const fs::path& d) { WriteResultsCsv(d); }},
        {"analys.txt", [](const fs::path& d) { WriteStatistics(d); }},
    };
    for (const auto& writer : writers) {
        // With the common umask 022 a new file would get 0644, which is not in this list, so a
        // mode that was not carried over shows.
        for (const mode_t mode : {0600, 0640, 0604, 0444, 0664}) {
            SCOPED_TRACE(std::string(writer.file) + " " + std::to_string(mode));
            SetUpThreePlayers();
            TempDir dir;
            WriteBytes(dir / writer.file, "старый\r\n");
            // Unlike the mode given when a file is created, chmod is not filtered by the umask.
            ASSERT_EQ(chmod((dir / writer.file).c_str(), mode), 0);
            writer.write(dir.path());
            // Shows that the file was really written; an untouched one would keep its mode too.
            EXPECT_NE(ReadBytes(dir / writer.file), "старый\r\n");
            EXPECT_EQ(ModeOf(dir / writer.file), mode);
        }
    }
#endif
}

TEST(Permissions, NewFileFollowsTheUmask) {
#ifdef _WIN32
    GTEST_SKIP() << "the umask is POSIX's; a Windows file takes its folder's access rules";
#else
    SetUpThreePlayers();
    for (const mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        TempDir dir;
        // The umask belongs to the whole process, so it is changed for the one write only and put
        // back before anything is checked.
        const mode_t old = umask(mask);
        WriteStatistics(dir.path());
        umask(old);
        // For the three masks this gives 0644, 0600 and 0664.
        EXPECT_EQ(ModeOf(dir / "analys.txt"), 0666 & ~mask);
    }
#endif
}

// Runs `body` with `dir` as the current folder.
void InFolder(const fs::path& dir, const std::function<void()>& body) {
    // The current folder is shared by the whole process and must be restored for the tests that
    // follow.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    body();
    fs::current_path(old);
}

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A plain text, so that an action that unexpectedly succeeds fails the comparison like a wrong
    // message.
    return "no error";
}

// The program writes into its current folder; the operator must learn where that is.
TEST(ErrorTexts, NameTheFullPath) {
    SetUpThreePlayers();
    TempDir dir;
    // Folders that bear the names of the files make opening or replacing those fail.
    fs::create_directory(dir / "tmp.html");
    fs::create_directory(dir / "analys.txt");
    fs::create_directory(dir / "players");
    // Symbolic links are resolved because the system reports the current folder without them,
    // while the temporary path may lead through one.
    const fs::path full = fs::canonical(dir.path());
    auto inFull = [&full](const std::string& name) {
        return platform::Utf8((full / platform::PathFromUtf8(name)).lexically_normal());
    };
    // The expected texts are built at once, but the actions run later inside InFolder, where their
    // relative paths resolve against the temporary folder. The messages show normalized paths:
    // "нет/../нет" appears as "нет".
    const struct {
        const char* label;
        std::function<void()> action;
        std::string text;
    } cases[] = {
        {"report", [] { WriteResultsHtml(); },
         "Не удалось записать файл «" + inFull("tmp.html") + "»: это папка, а не файл"},
        {"pairs", [] { WriteStatistics("."); },
         "Не удалось записать файл «" + inFull("analys.txt") + "»: это папка, а не файл"},
        {"missing folder", [] { WriteResultsCsv(platform::PathFromUtf8("нет/../нет")); },
         "Не удалось записать файл «" + inFull("нет/out.csv") + "»: файл или папка не найдены"},
        {"player file", [] { LoadPlayerFile(platform::PathFromUtf8("./нет.txt")); },
         "Не удалось открыть файл «" + inFull("нет.txt") + "»: файл или папка не найдены"},
        {"player folder", [] { LoadPlayerFile("players"); },
         "Не удалось прочитать файл «" + inFull("players") + "»: это папка, а не файл"},
    };
    InFolder(full, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(ErrorOf(c.action), c.text);
        }
    });
}

// Whatever the system reports, the operator reads Russian: no system text in English.
// A full path on either system.
#ifdef _WIN32
const char* const FullFolder = "C:\\папка";
#else
const char* const FullFolder = "/папка";
#endif

TEST(ErrorTexts, EveryCauseIsRussian) {
    const fs::path file =
        platform::PathFromUtf8(std::string(FullFolder) + "/out.csv").lexically_normal();
    for (int code = 1; code < 134; ++code) {
        const std::string text =
            detail::MakeFileError("Не удалось записать файл", file, {code, std::generic_category()})
                .what();
        const std::string prefix = "Не удалось записать файл «" + platform::Utf8(file) + "»: ";
        ASSERT_TRUE(text.starts_with(prefix)) << text;
        // The path holds Latin letters, as in "out.csv", so it is cut off before letters are
        // counted.
        const std::string cause = text.substr(prefix.size());
        EXPECT_FALSE(cause.empty()) << code;
        // In the default C locale isalpha accepts ASCII letters only, so the bytes of Cyrillic
        // text do not count. The cast is needed because a negative char is outside the range
        // isalpha takes.
        EXPECT_EQ(std::count_if(cause.begin(), cause.end(),
                                [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }),
                  0)
            << code << ": " << cause;
    }
}

TEST(ErrorTexts, CommonCausesHaveTheirOwnWords) {
    const fs::path file = platform::PathFromUtf8(std::string(FullFolder) + "/ф").lexically_normal();
    const struct {
        int code;
        const char* cause;
    } cases[] = {
        {ENOENT, "файл или папка не найдены"}, {EACCES, "нет доступа"},
        {ENOSPC, "нет места на диске"},        {EROFS, "диск только для чтения"},
#ifdef EDQUOT
        {EDQUOT, "исчерпана квота на диске"},
#endif
        {EIO, "ошибка ввода-вывода"},          {EMFILE, "открыто слишком много файлов"},
        {9999, "системная ошибка № 9999"},
    };
    // The generic category makes the codes errno values on either system; 9999 has no words of its
    // own and is reported by number.
    for (const auto& c : cases) {
        EXPECT_EQ(
            std::string(detail::MakeFileError("Ч", file, {c.code, std::generic_category()}).what()),
            "Ч «" + platform::Utf8(file) + "»: " + c.cause);
    }
}

}  // namespace
