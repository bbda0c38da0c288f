// The store against what stands in its folder and against a second instance: non-files under its
// names, a locked folder, and saves that keep failing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/store/FileOps.h"
#include "engine/store/StoreFormat.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine::test {
namespace {

bool AnyLineHas(const std::vector<std::string>& lines, std::string_view part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// ---- Files that are not files ------------------------------------------------------------------

struct OddFileCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    const char* says;
    friend void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }
};

class OddStoreFileTest : public StoreTest, public ::testing::WithParamInterface<OddFileCase> {};

// A FIFO used to hang the start for ever and a link to /dev/zero filled memory: each is refused at once,
// the good backup is used, and the odd thing is kept aside, never deleted.
TEST_P(OddStoreFileTest, IsRefusedAtOnceAndTheBackupIsUsed) {
    std::filesystem::create_directories(m_folder);
    WriteBytes(File("store.dat.bak"), store_format::Encode({{"TotalCash", 700}}));
    GetParam().make(File("store.dat"));

    auto store = Open();
    EXPECT_EQ(store->GetInt("TotalCash"), 700);
    const auto errors = LinesAt(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
    EXPECT_EQ(DamagedCopies(), std::vector<std::string>{"store.dat.damaged-1"});
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("TotalCash"), 700);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddStoreFileTest,
    ::testing::Values(OddFileCase{"Fifo", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
                                  "is a FIFO, not a file"},
                      OddFileCase{"LinkToDevZero",
                                  [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
                                  "is a symbolic link"},
                      OddFileCase{"Folder",
                                  [](const auto& f) { std::filesystem::create_directories(f / "x"); },
                                  "is a folder, not a file"},
                      OddFileCase{"TooLarge",
                                  [](const auto& f) {
                                      std::filesystem::create_directories(f.parent_path());
                                      { std::ofstream touch(f); }
                                      std::filesystem::resize_file(f, file_ops::kMaxStoreFileBytes + 1);
                                  },
                                  "is larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder under the backup's or the temporary file's name made every save fail, for ever.
class NameTakenTest : public StoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NameTakenTest, FolderIsMovedAsideAndSavingGoesOn) {
    {
        auto store = Open();
        store->SetInt("miles", 1);
        ASSERT_TRUE(store->Flush());
    }
    std::filesystem::remove(File(GetParam()));
    std::filesystem::create_directories(File(GetParam()) / "inside");
    auto store = Open();
    EXPECT_EQ(store->GetInt("miles"), 1);
    store->SetInt("miles", 2);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->FailedSaves(), 0);
    store->SetInt("miles", 3);
    EXPECT_TRUE(store->Flush());  // the backup step works again too
    EXPECT_EQ(Open()->GetInt("miles"), 3);
    EXPECT_TRUE(std::filesystem::is_directory(File(std::string(GetParam()) + ".damaged-1") / "inside"));
    EXPECT_TRUE(AnyLineHas(LinesAt(LogLevel::Warning), "was not a file; moved aside"));
}

INSTANTIATE_TEST_SUITE_P(Names, NameTakenTest, ::testing::Values("store.dat.tmp", "store.dat.bak"),
                         [](const auto& info) {
                             return std::string(info.param[10] == 't' ? "Temp" : "Backup");
                         });

// ---- One instance per folder --------------------------------------------------------------------

TEST_F(StoreTest, SecondInstanceOnAFolderSaysSoAndNeverWrites) {
    auto first = Open();
    first->SetInt("TotalCash", 100);
    ASSERT_TRUE(first->Flush());
    EXPECT_FALSE(first->LockedOut());

    m_log.clear();
    auto second = Open();
    EXPECT_TRUE(second->LockedOut());
    EXPECT_EQ(second->GetInt("TotalCash"), 100);  // it reads what is there
    ASSERT_EQ(LinesAt(LogLevel::Error).size(), 1u);
    EXPECT_NE(LinesAt(LogLevel::Error)[0].find("another instance of the game is using"), std::string::npos);
    second->SetInt("TotalCash", 5);
    EXPECT_FALSE(second->Flush());
    EXPECT_EQ(second->FailedSaves(), 0);  // not a disk fault: said once at opening

    first->SetInt("TotalCash", 200);
    EXPECT_TRUE(first->Flush());  // the owner's saves all succeed
    second.reset();
    first.reset();
    auto third = Open();
    EXPECT_FALSE(third->LockedOut());
    EXPECT_EQ(third->GetInt("TotalCash"), 200);
}

// Whatever keeps the lock from a store (not only a second instance) used to be a warning, and both
// instances saved into the same files. Now the store reads, says why in one Error line, and never writes.
struct LockRefusal {
    const char* name;
    std::function<void(const std::filesystem::path& lock)> make;
    const char* says;
    friend void PrintTo(const LockRefusal& c, std::ostream* os) { *os << c.name; }
};

class LockRefusedTest : public StoreTest, public ::testing::WithParamInterface<LockRefusal> {};

TEST_P(LockRefusedTest, TheStoreReadsSaysWhyAndNeverWrites) {
    {
        auto store = Open();
        store->SetInt("TotalCash", 100);
        ASSERT_TRUE(store->Flush());
    }
    std::filesystem::remove(File("store.lock"));
    GetParam().make(File("store.lock"));
    const std::string saved = ReadBytes(File("store.dat"));
    m_log.clear();

    auto store = Open();
    EXPECT_TRUE(store->LockedOut());
    EXPECT_FALSE(store->HeldByAnotherInstance());
    EXPECT_EQ(store->GetInt("TotalCash"), 100);
    const auto errors = LinesAt(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("this one runs without saving"), std::string::npos) << errors[0];
    EXPECT_NE(store->LockProblem().find(GetParam().says), std::string::npos) << store->LockProblem();

    store->SetInt("TotalCash", 5);
    EXPECT_FALSE(store->Flush());
    store->Tick(PersistentStore::kFlushInterval);
    store.reset();
    EXPECT_EQ(ReadBytes(File("store.dat")), saved);
    EXPECT_FALSE(std::filesystem::exists(File("store.dat.tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LockRefusedTest,
    ::testing::Values(LockRefusal{"Folder", [](const auto& f) { std::filesystem::create_directories(f / "x"); },
                                  "Is a directory"},
                      LockRefusal{"Link",
                                  [](const auto& f) {
                                      StoreTest::WriteBytes(f.parent_path() / "elsewhere", "");
                                      std::filesystem::create_symlink(f.parent_path() / "elsewhere", f);
                                  },
                                  "Too many levels of symbolic links"},
                      LockRefusal{"Fifo", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
                                  "is not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder made anew behind the store's back has a new lock file: the store locks it before it writes.
TEST_F(StoreTest, AFolderMadeAnewIsLockedAgainBeforeTheNextSave) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "timed background save" : "flush");
        std::filesystem::remove_all(m_folder);
        auto first = Open();
        first->SetBackgroundSaves(background);
        first->SetInt("miles", 1);
        ASSERT_TRUE(first->Flush());
        std::vector<std::string> reported;
        first->onSaveFailed = [&](const std::string& why) { reported.push_back(why); };
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        auto second = Open();  // finds the new folder free
        ASSERT_FALSE(second->LockedOut());
        first->SetInt("miles", 2);
        if (background) {
            first->Tick(PersistentStore::kFlushInterval);
            first->WaitForSave();
        } else {
            EXPECT_FALSE(first->Flush());
        }
        EXPECT_TRUE(first->LockedOut());
        EXPECT_TRUE(first->HeldByAnotherInstance());
        EXPECT_EQ(first->FailedSaves(), 1);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("another instance of the game is using"), std::string::npos) << reported[0];
        second->SetInt("miles", 3);
        EXPECT_TRUE(second->Flush());
        second.reset();
        first.reset();
        EXPECT_EQ(Open()->GetInt("miles"), 3);
    }
}

// ---- Saves that keep failing --------------------------------------------------------------------

TEST_F(StoreTest, FailingSavesAreCountedReportedOncePerRunAndRetriedAtTheFlushInterval) {
    const std::filesystem::path folder = m_root / "file-not-folder";
    StoreTest::WriteBytes(folder, "a file where the folder should be");
    auto store = Open(folder);
    std::vector<std::string> reported;
    store->onSaveFailed = [&](const std::string& why) { reported.push_back(why); };

    store->SetInt("coins", 1);
    EXPECT_FALSE(store->Flush());
    store->Tick(PersistentStore::kFlushInterval - 0.5);
    EXPECT_EQ(store->FailedSaves(), 1);  // not yet: the steady interval since the last attempt
    store->Tick(0.5);
    EXPECT_EQ(store->FailedSaves(), 2);
    store->Tick(PersistentStore::kFlushInterval);
    EXPECT_EQ(store->FailedSaves(), 3);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("cannot create folder"), std::string::npos) << reported[0];
    EXPECT_EQ(store->LastSaveError(), reported[0]);

    std::filesystem::remove(folder);
    store->Tick(PersistentStore::kFlushInterval);
    EXPECT_FALSE(store->IsDirty());
    std::filesystem::remove_all(folder);
    StoreTest::WriteBytes(folder, "again");
    store->SetInt("coins", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(reported.size(), 2u);  // a new run of failures after a good save is said again
}

}  // namespace
}  // namespace engine::test
