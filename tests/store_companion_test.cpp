// SPDX-License-Identifier: GPL-3.0-or-later
// The journals and logs SQLite keeps beside a file: a tournament's own is played back, one that
// belongs to another file is never applied, however alike the two files are, and a copy never
// inherits the journal of the file it replaces.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "TourStore.h"
#include "largest_tournament.h"
#include "store_support.h"

using TourStore::TourFile;

namespace {

// A program that dies in the middle of a large change of `file`, once its journal holds the
// pages it has begun to overwrite in the file: a hot journal is left beside the file.
const char* const LargeChange =
    "PRAGMA cache_size = 2; BEGIN IMMEDIATE; "
    "UPDATE identity SET commits = commits + 1; DELETE FROM marks; "
    "UPDATE players SET start_count = 0;";

#ifdef _WIN32
// The change made on a copy and the copy's file and journal taken in the middle of it, as a
// program that died there would leave them.
void DieInTheMiddleOfAChange(const std::filesystem::path& file) {
    const std::filesystem::path scratch = Beside(file, ".scratch");
    std::filesystem::copy_file(file, scratch);
    sqlite3* db = nullptr;
    sqlite3_open(TourData::platform::Utf8(scratch).c_str(), &db);
    sqlite3_exec(db, LargeChange, nullptr, nullptr, nullptr);
    CopyOver(scratch, file);
    std::filesystem::copy_file(Beside(scratch, "-journal"), Beside(file, "-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::filesystem::remove(scratch);
    const std::string journal = ReadBytes(Beside(file, "-journal"));
    ASSERT_FALSE(journal.empty());
    ASSERT_NE(journal[0], '\0') << "the journal is hot";
}
#else
void DieInTheMiddleOfAChange(const std::filesystem::path& file) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(TourData::platform::Utf8(file).c_str(), &db);
        // A cache of two pages: the change reaches the file long before its commit.
        sqlite3_exec(db, LargeChange, nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string journal = ReadBytes(Beside(file, "-journal"));
    ASSERT_FALSE(journal.empty());
    ASSERT_NE(journal[0], '\0') << "the journal is hot";
}
#endif

class Companions : public ::testing::Test {
protected:
    // Two tournaments of the same name in two folders, one played on from the other.
    void SetUp() override {
        std::filesystem::create_directory(dir / "a");
        std::filesystem::create_directory(dir / "b");
        PlayLargestTournament(21, 6);
        TourFile::Create(A()).reset();
        played = TourFile::Open(A())->Saved();
        std::filesystem::copy_file(A(), B());
        PlayLargestTournament(21, 7);
        auto other = TourFile::Open(B());
        other->Restore();
        PlayLargestTournament(21, 7);
        other->Commit();
    }
    std::filesystem::path A() const { return dir / "a" / u8"Турнир.zelvar"; }
    std::filesystem::path B() const { return dir / "b" / u8"Турнир.zelvar"; }

    TempDir dir;
    TourStore::Tournament played;
};

TEST_F(Companions, StrangerLogFromAnotherTournamentOfTheSameNameIsMovedAside) {
    RunSql(B(), "DELETE FROM marks; UPDATE tournament SET current_tour = 1;", true);
    std::filesystem::copy_file(Beside(B(), "-wal"), Beside(A(), "-wal"));
    const std::string log = ReadBytes(Beside(A(), "-wal"));
    const std::string bytes = ReadBytes(A());

    auto opened = TourFile::Open(A());
    EXPECT_EQ(opened->Saved(), played);
    EXPECT_NE(opened->Notice().find("Турнир.zelvar-wal"), std::string::npos) << opened->Notice();
    EXPECT_NE(opened->Notice().find("не применён"), std::string::npos) << opened->Notice();
    opened.reset();
    EXPECT_EQ(ReadBytes(A()), bytes);
    EXPECT_FALSE(std::filesystem::exists(Beside(A(), "-wal")));
    EXPECT_EQ(ReadBytes(Beside(A(), "-wal.чужой")), log) << "kept, to be looked at";
}

TEST_F(Companions, StrangerJournalFromAnotherTournamentOfTheSameNameIsMovedAside) {
    DieInTheMiddleOfAChange(B());
    std::filesystem::copy_file(Beside(B(), "-journal"), Beside(A(), "-journal"));
    const std::string journal = ReadBytes(Beside(A(), "-journal"));

    auto opened = TourFile::Open(A());
    EXPECT_EQ(opened->Saved(), played);
    EXPECT_NE(opened->Notice().find("Турнир.zelvar-journal"), std::string::npos);
    EXPECT_EQ(ReadBytes(Beside(A(), "-journal.чужой")), journal);
    // The file's own journal was never the stranger's: B itself comes back whole too.
    const TourStore::Tournament before = TourFile::Open(B())->Saved();
    EXPECT_EQ(before.ToursBuilt, 7);
}

TEST_F(Companions, OwnJournalIsPlayedBack) {
    DieInTheMiddleOfAChange(A());
    auto opened = TourFile::Open(A());
    EXPECT_EQ(opened->Saved(), played) << "the unfinished change is undone";
    EXPECT_EQ(opened->Notice(), "");
}

TEST_F(Companions, CopyReplacesTheTargetsCompanionsAndHasAnIdentityOfItsOwn) {
    // B's name still has B's unfinished change beside it, and an old log.
    DieInTheMiddleOfAChange(B());
    WriteBytes(Beside(B(), "-wal"), std::string(8192, 'w'));
    auto opened = TourFile::Open(A());
    opened->CopyTo(B());
    EXPECT_EQ(FolderBytes(dir / "b").size(), 1u) << "only the copy";
    EXPECT_EQ(TourFile::Open(B())->Saved(), played);

    // A's own unfinished change is a stranger to the copy.
    opened.reset();
    DieInTheMiddleOfAChange(A());
    std::filesystem::copy_file(Beside(A(), "-journal"), Beside(B(), "-journal"));
    auto copy = TourFile::Open(B());
    EXPECT_EQ(copy->Saved(), played);
    EXPECT_NE(copy->Notice().find("-journal"), std::string::npos);
}

// A journal beside a file that another program holds is that program's, whatever it looks like:
// neither opening the file nor copying onto it touches it.
TEST_F(Companions, JournalOfAFileHeldByAnotherProgramIsLeftAlone) {
    DieInTheMiddleOfAChange(B());
#ifdef _WIN32
    // Windows' locks belong to a handle: this process's own opening holds the file.
    auto held = TourFile::Open(A());
#else
    // POSIX locks belong to a process: the holder is a child.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = TourFile::Open(A());
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) != 1) ::_exit(2);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
#endif
    CopyOver(Beside(B(), "-journal"), Beside(A(), "-journal"));
    const auto before = FolderBytes(dir / "a");
    try {
        TourFile::Open(A());
        ADD_FAILURE() << "opened a file another program holds";
    } catch (const TourStore::StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("другой запущенной программе"), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(TourFile::Open(B())->CopyTo(A()), TourStore::StoreError);
    EXPECT_EQ(FolderBytes(dir / "a"), before);
#ifndef _WIN32
    ASSERT_EQ(::write(done[1], &byte, 1), 1);
    ::waitpid(child, nullptr, 0);
#endif
}

TEST_F(Companions, CleanCloseLeavesOnlyTheFile) {
    {
        auto file = TourFile::Open(A());
        file->Restore();
        for (int team = 1; team <= 5; ++team) {
            TourData::ToggleAnswer(team, 6, 1);
            file->Commit();
        }
        EXPECT_EQ(FolderBytes(dir / "a").size(), 2u) << "the journal, idle, while the file is open";
    }
    EXPECT_EQ(FolderBytes(dir / "a").size(), 1u);
}

}  // namespace
