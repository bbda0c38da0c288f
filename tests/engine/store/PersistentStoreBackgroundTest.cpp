// Timed saves on the store's worker thread: what they write, changes made while one is in flight, a
// failure reported back on the game's thread, and flushes that wait for them.
#include <filesystem>
#include <string>
#include <thread>

#include "engine/store/StoreFormat.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine::test {
namespace {

/// The store file's contents as another reader would find them now.
int32_t OnDiskInt(const std::filesystem::path& folder, const std::string& key) {
    const auto decoded = store_format::Decode(StoreTest::ReadBytes(folder / "store.dat"));
    if (!decoded.entries) return -1;
    for (const auto& [k, v] : *decoded.entries)
        if (k == key)
            if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    return -1;
}

TEST_F(StoreTest, ATimedSaveIsWrittenByTheWorkerWithTheSameSteps) {
    auto store = Open();
    store->SetBackgroundSaves(true);
    store->SetInt("TotalCash", 700);
    ASSERT_TRUE(store->Flush());  // store.dat now exists, so the next save also keeps a backup
    store->SetInt("TotalCash", 900);
    store->Tick(PersistentStore::kFlushInterval);
    EXPECT_FALSE(store->IsDirty());  // the snapshot is taken at once
    store->WaitForSave();
    EXPECT_EQ(OnDiskInt(m_folder, "TotalCash"), 900);
    const auto backup = store_format::Decode(ReadBytes(File("store.dat.bak")));
    ASSERT_TRUE(backup.entries.has_value());
    EXPECT_FALSE(std::filesystem::exists(File("store.dat.tmp")));
    EXPECT_EQ(store->FailedSaves(), 0);
}

TEST_F(StoreTest, AChangeMadeWhileASaveIsInFlightIsSavedByTheNextFlush) {
    auto store = Open();
    store->SetBackgroundSaves(true);
    store->SetInt("TotalCash", 1);
    store->Tick(PersistentStore::kFlushInterval);
    store->SetInt("TotalCash", 2);  // after the snapshot
    store->WaitForSave();
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(OnDiskInt(m_folder, "TotalCash"), 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(OnDiskInt(m_folder, "TotalCash"), 2);
}

TEST_F(StoreTest, AFailedBackgroundSaveIsReportedOnTheGamesThreadAndRetried) {
    const std::filesystem::path folder = m_root / "file-not-folder";
    WriteBytes(folder, "a file where the folder should be");
    auto store = Open(folder);
    store->SetBackgroundSaves(true);
    const auto gameThread = std::this_thread::get_id();
    std::thread::id reportedOn;
    int reports = 0;
    store->onSaveFailed = [&](const std::string&) {
        reportedOn = std::this_thread::get_id();
        ++reports;
    };
    store->SetInt("coins", 1);
    store->Tick(PersistentStore::kFlushInterval);
    store->WaitForSave();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reportedOn, gameThread);
    EXPECT_TRUE(store->IsDirty());  // nothing lost: the changes wait in memory
    EXPECT_EQ(store->FailedSaves(), 1);

    std::filesystem::remove(folder);
    store->Tick(PersistentStore::kFlushInterval);  // the retry, in the background again
    store->WaitForSave();
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(OnDiskInt(folder, "coins"), 1);
}

TEST_F(StoreTest, QuittingWaitsForASaveInFlightAndSavesTheRest) {
    {
        auto store = Open();
        store->SetBackgroundSaves(true);
        store->SetInt("TotalCash", 5);
        store->Tick(PersistentStore::kFlushInterval);
        store->SetInt("SelectedLevel", 3);
        store->OnQuit();
        EXPECT_FALSE(store->IsDirty());
    }
    EXPECT_EQ(OnDiskInt(m_folder, "TotalCash"), 5);
    EXPECT_EQ(OnDiskInt(m_folder, "SelectedLevel"), 3);
}

}  // namespace
}  // namespace engine::test
