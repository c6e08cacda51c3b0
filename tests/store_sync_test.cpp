// SPDX-License-Identifier: GPL-3.0-or-later
// A disk whose flush fails: SQLite's default file system wrapped so that a chosen flush fails,
// once or from then on. A commit whose flush failed is reported, and the rejected change is
// never in the file again, whether the program carries on, closes or starts anew.
#include <gtest/gtest.h>

#include "TourStore.h"
#include "largest_tournament.h"
#include "store_support.h"

using TourStore::StoreError;
using TourStore::TourFile;

namespace {

// The flushes of files opened through the default file system: counted, and failed on demand.
struct Flushes {
    static inline int count = 0;
    static inline int failAt = -1;  // the count at which flushes start to fail; -1: never
    static inline bool keepFailing = false;
};

struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->real; }

int Sync(sqlite3_file* file, int flags) {
    const int n = Flushes::count++;
    if (Flushes::failAt >= 0 && n >= Flushes::failAt) {
        if (!Flushes::keepFailing) Flushes::failAt = -1;
        return SQLITE_IOERR_FSYNC;
    }
    return Real(file)->pMethods->xSync(Real(file), flags);
}

const sqlite3_io_methods Methods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), b, n, o);
    },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    Sync,
    [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
    },
};

sqlite3_vfs* Default() {
    static sqlite3_vfs* const original = sqlite3_vfs_find(nullptr);
    return original;
}

// The default file system with every file's flush counted and failed on demand, made the
// default for every connection the store opens.
void InstallFailingFlushes() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs wrapped = *Default();
        wrapped.zName = "failing-flush";
        wrapped.szOsFile = static_cast<int>(sizeof(WrappedFile)) + Default()->szOsFile;
        wrapped.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                           int* outFlags) {
            auto* wrappedFile = reinterpret_cast<WrappedFile*>(file);
            wrappedFile->real = reinterpret_cast<sqlite3_file*>(wrappedFile + 1);
            const int code = Default()->xOpen(Default(), name, wrappedFile->real, flags, outFlags);
            wrappedFile->base.pMethods = wrappedFile->real->pMethods ? &Methods : nullptr;
            return code;
        };
        return wrapped;
    }();
    sqlite3_vfs_register(&vfs, 1);
}

struct FailedFlush {
    const char* name;
    bool keepFailing;      // every flush fails from then on, until closed or the next change
    bool commitAfterward;  // the program carries on and commits another change first
};

class FailedFlushTest : public ::testing::TestWithParam<FailedFlush> {
protected:
    void SetUp() override {
        InstallFailingFlushes();
        Flushes::failAt = -1;
    }
    void TearDown() override { Flushes::failAt = -1; }
    TempDir dir;
};

TEST_P(FailedFlushTest, RejectedChangeNeverComesBack) {
    const auto file = dir / u8"Турнир.zelvar";
    PlayLargestTournament(31, 8);
    TourFile::Create(file).reset();

    // How many flushes one commit of a mark makes: each of them is failed in turn.
    int flushesPerCommit = 0;
    {
        auto opened = TourFile::Open(file);
        opened->Restore();
        TourData::ToggleAnswer(1, 8, 1);
        const int before = Flushes::count;
        opened->Commit();
        flushesPerCommit = Flushes::count - before;
    }
    ASSERT_GE(flushesPerCommit, 1);

    // A disk that fails from the last flush on, the one after the file itself was written and
    // synced, leaves the change in the file: nothing can be written any more to take it back.
    const int cases = GetParam().keepFailing && !GetParam().commitAfterward ? flushesPerCommit - 1
                                                                            : flushesPerCommit;
    for (int failing = 0; failing < cases; ++failing) {
        SCOPED_TRACE("flush " + std::to_string(failing) + " of " +
                     std::to_string(flushesPerCommit));
        auto opened = TourFile::Open(file);
        opened->Restore();
        const TourStore::Tournament committed = opened->Saved();
        const bool wasMarked = TourData::Answer[2][TourData::QuestionIndex(8, 2)] == 1;
        TourData::ToggleAnswer(2, 8, 2);
        Flushes::keepFailing = GetParam().keepFailing;
        Flushes::failAt = Flushes::count + failing;
        EXPECT_THROW(opened->Commit(), StoreError);
        opened->Restore();
        EXPECT_EQ(opened->Saved(), committed);
        TourStore::Tournament expected = committed;
        if (GetParam().commitAfterward) {
            Flushes::failAt = -1;  // the disk works again
            TourData::ToggleAnswer(3, 8, 3);
            EXPECT_NO_THROW(opened->Commit());
            expected = opened->Saved();
        }
        opened.reset();
        Flushes::failAt = -1;

        const TourStore::Tournament reopened = TourFile::Open(file)->Saved();
        EXPECT_EQ(reopened, expected);
        EXPECT_EQ(reopened.Answer[2][TourData::QuestionIndex(8, 2)], wasMarked ? 1 : 0)
            << "the rejected mark is back";
    }
}

INSTANTIATE_TEST_SUITE_P(Flushes, FailedFlushTest,
                         ::testing::Values(FailedFlush{"OnceThenClosed", false, false},
                                           FailedFlush{"OnceThenCarriedOn", false, true},
                                           FailedFlush{"UntilClosed", true, false},
                                           FailedFlush{"UntilTheNextChange", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
