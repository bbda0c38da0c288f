/*
 * Carries saved progress out to a file and back in, checking that it arrives whole and that
 * nothing changes without consent. Importing takes two steps: the file is read, checked and summed
 * up in a question, and only the confirmation replaces the store and loads the menu again. A file
 * that fails a check ends in a notice and leaves the store as it was. By default the file lies in
 * a folder, but platform hooks for downloading and picking files take over where a device provides
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/StoreFormat.h"
#include "game/menu/ProgressTransfer.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace game::test {
namespace {

using engine::store_format::Entries;

// Binary mode keeps the encoded bytes unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // Truncating leaves no tail of a longer earlier file. The temporary stream closes at the end
    // of this statement, so the bytes are written before the next call reads them.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// The menu on a store with some progress; the settings panel open.
class ProgressTransferTest : public MenuTest {
protected:
    void SetUp() override {
        // The progress is saved before the menu opens, so the menu's start keeps it instead of
        // writing its defaults.
        store().SetInt("TotalCash", 1234);
        store().SetInt("UnlockedLevelsGame", 6);
        store().SetInt("SelectedLevel", 4);
        for (int i = 0; i < 3; ++i) store().SetInt("VehicleLock" + std::to_string(i), 1);
        // A key holding 0 travels with the file as well, yet the import question still counts
        // three trucks.
        store().SetInt("VehicleLock4", 0);
        store().SetInt("Music", 1);
        store().SetString("LastRewardTime", "2026-12-23T14:05:09");
        Open(e);
    }
    // Takes the engine as a parameter so that it can also open the menu of a second, separate
    // game.
    static ProgressTransfer& Open(engine::Engine& engine) {
        engine.LoadSceneNow("Menu");
        engine.RunFrame();
        auto* t = dynamic_cast<ProgressTransfer*>(engine.FindComponentByType("ProgressTransfer"));
        EXPECT_NE(t, nullptr);
        engine.CallOperation(*engine.FindComponentByType("MenuMngr"), "GotoSettings");
        engine.RunFrame();
        return *t;
    }
    // Looked up on each call, because a confirmed import loads the menu again and replaces the
    // component.
    ProgressTransfer& Transfer() { return *dynamic_cast<ProgressTransfer*>(e.FindComponentByType("ProgressTransfer")); }
    std::string Notice() { return Transfer().noticeText->text; }
};

TEST_F(ProgressTransferTest, ExportThenImportOnAFreshStoreGivesTheSameSavedValues) {
    Transfer().ExportProgress();
    ASSERT_TRUE(Active(Transfer().noticePanel)) << "the export says where it went";
    std::string said = Notice();
    // The notice may break a long path over several lines, so the breaks are removed before
    // searching for it.
    std::erase(said, '\n');
    EXPECT_NE(said.find(Transfer().FilePath().string()), std::string::npos) << Notice();
    const Entries exported = store().Contents();
    const std::string file = ReadFile(Transfer().FilePath());

    // A fresh install: its first menu start writes the defaults, then the carried file comes in.
    testing_support::TempFolder freshFolder;
    {
        // This engine ends with the block while its folder lives on, which lets the store be
        // opened from disk afterwards.
        engine::Engine fresh{engine::EngineConfig{freshFolder.path(), true}};
        game::Boot(fresh);
        ProgressTransfer& transfer = Open(fresh);
        // The new game has its own balance of 500, so the import has real progress to replace and
        // the check before confirming means something.
        EXPECT_EQ(fresh.store().GetInt("TotalCash"), 500);
        WriteFile(transfer.FilePath(), file);
        transfer.ImportProgress();
        ASSERT_TRUE(Active(transfer.questionPanel)) << transfer.noticeText->text;
        EXPECT_EQ(transfer.questionText->text,
                  "Replace your progress with this file?\nCoins: 1234\nLevels open: 7 of 16\nTrucks owned: 3");
        EXPECT_EQ(fresh.store().GetInt("TotalCash"), 500) << "nothing changes before the player says so";
        fresh.CallOperation(transfer, "ConfirmImport");
        fresh.RunFrame();  // the menu loads again, and starts on the carried progress
        fresh.RunFrame();
        // The whole contents must match, so no default of the new game may remain that the file
        // does not hold.
        EXPECT_EQ(fresh.store().Contents(), exported);
        EXPECT_FALSE(fresh.store().IsDirty()) << "the import is on disk at once";
        auto* menu = dynamic_cast<MenuMngr*>(fresh.FindComponentByType("MenuMngr"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->totalCashHolder->text, "1234");
    }
    // And it is what the store finds there next time.
    engine::PersistentStore reopened(freshFolder.path());
    EXPECT_EQ(reopened.Contents(), exported);
}

TEST_F(ProgressTransferTest, WhereTheDeviceOffersDownloadsTheExportIsOne) {
    std::string name, bytes;
    // A hook that returns true has taken the file. The view does not own its bytes, so they are
    // copied for the checks that follow.
    e.platform().offerDownload = [&](const std::string& n, std::string_view b) {
        name = n;
        bytes = b;
        return true;
    };
    Transfer().ExportProgress();
    EXPECT_EQ(name, "haulroad-progress.sav");
    // Decoding what was handed over proves that it is a complete progress file and not just some
    // bytes under the right name.
    const engine::store_format::DecodeResult decoded = engine::store_format::Decode(bytes);
    ASSERT_TRUE(decoded.entries) << decoded.error;
    EXPECT_EQ(*decoded.entries, store().Contents());
    EXPECT_FALSE(std::filesystem::exists(Transfer().FilePath())) << "nothing is written beside the store";
    EXPECT_NE(Notice().find("downloaded"), std::string::npos) << Notice();
}

TEST_F(ProgressTransferTest, ADamagedOrForeignFileIsRefusedAndChangesNothing) {
    Transfer().ExportProgress();
    Transfer().CloseNotice();
    const std::string good = ReadFile(Transfer().FilePath());
    const Entries before = store().Contents();
    // Encoding altered entries gives a well-formed file, so these cases pass the damage check and
    // must be stopped by the check on the values themselves.
    auto encode = [](Entries entries) { return engine::store_format::Encode(entries); };
    Entries negative = before, level = before, textCash = before;
    negative["TotalCash"] = -5;
    // The last level index is 15, so 16 is the smallest value that is too high.
    level["UnlockedLevelsGame"] = 16;
    textCash["TotalCash"] = std::string("lots");
    std::string flipped = good;
    // Changes a single bit near the end and keeps the length, so only a check of the content can
    // notice it.
    flipped[flipped.size() - 3] ^= 0x20;
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "damaged or is not Haulroad progress"},
        {"a flipped byte", flipped, "damaged or is not Haulroad progress"},
        {"empty", "", "damaged or is not Haulroad progress"},
        {"a picture", "\x89PNG\r\n\x1a\n0000IHDR", "damaged or is not Haulroad progress"},
        {"a negative balance", encode(negative), "cannot use (TotalCash)"},
        {"a level past the career", encode(level), "cannot use (UnlockedLevelsGame)"},
        {"a text for the balance", encode(textCash), "cannot use (TotalCash)"},
    };
    for (const Case& c : cases) {
        WriteFile(Transfer().FilePath(), c.bytes);
        Transfer().ImportProgress();
        EXPECT_FALSE(Active(Transfer().questionPanel)) << c.what;
        EXPECT_TRUE(Active(Transfer().noticePanel)) << c.what;
        EXPECT_NE(Notice().find(c.says), std::string::npos) << c.what << ": " << Notice();
        EXPECT_NE(Notice().find("Nothing was changed"), std::string::npos) << c.what;
        Transfer().ConfirmImport();  // a stray confirm has nothing to apply
        e.RunFrame();
        EXPECT_EQ(store().Contents(), before) << c.what;
        // Closed so that the next case has to raise its own notice.
        Transfer().CloseNotice();
    }
    auto* menu = dynamic_cast<MenuMngr*>(e.FindComponentByType("MenuMngr"));
    EXPECT_TRUE(Active(menu->settingsPanel)) << "the settings come back when the notice closes";
}

TEST_F(ProgressTransferTest, KeepingYourOwnOrHavingNoFileChangesNothing) {
    const Entries before = store().Contents();
    Transfer().ImportProgress();
    EXPECT_NE(Notice().find("No progress file"), std::string::npos) << Notice();
    Transfer().CloseNotice();

    Entries other = before;
    other["TotalCash"] = 99999;
    WriteFile(Transfer().FilePath(), engine::store_format::Encode(other));
    Transfer().ImportProgress();
    ASSERT_TRUE(Active(Transfer().questionPanel));
    // Cancelling has to drop the entries that were read. If they stayed pending, the confirmation
    // right after it would set the balance to 99999.
    Transfer().CancelImport();
    Transfer().ConfirmImport();
    e.RunFrame();
    EXPECT_EQ(store().Contents(), before);
}

TEST_F(ProgressTransferTest, WhereTheDeviceHasAFilePickerTheImportReadsThePickedFile) {
    const Entries before = store().Contents();
    Entries carried = before;
    carried["TotalCash"] = 777;
    carried["UnlockedLevelsGame"] = 2;
    int opened = 0;
    bool opens = true;
    // The hook only reports whether a picker opened. The file arrives later through filePicked,
    // which the import must have set by then.
    e.platform().pickFile = [&] {
        ++opened;
        return opens;
    };
    // Nothing is read from the folder: a file there is not the one the player picks.
    WriteFile(Transfer().FilePath(), engine::store_format::Encode(before));
    Transfer().ImportProgress();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Active(Transfer().questionPanel)) << "nothing is asked until a file is chosen";
    EXPECT_FALSE(Active(Transfer().noticePanel));
    ASSERT_TRUE(e.platform().filePicked);

    struct Refused {
        const char* what;
        std::string bytes;
        // False means the content could not be read completely, which calls for a different
        // message than damage does.
        bool whole;
        const char* says;
    };
    const std::string good = engine::store_format::Encode(carried);
    const std::vector<Refused> refused = {
        {"damaged", good.substr(0, good.size() - 2), true, "damaged"},
        {"not progress", "a holiday photo", true, "damaged"},
        {"too large to read", "", false, "too large"},
    };
    // The same callback takes one file after another, so a refused pick does not end the import
    // and no new request is needed.
    for (const Refused& r : refused) {
        e.platform().filePicked(r.bytes, r.whole);
        EXPECT_TRUE(Active(Transfer().noticePanel)) << r.what;
        EXPECT_NE(Notice().find(r.says), std::string::npos) << r.what << ": " << Notice();
        EXPECT_EQ(store().Contents(), before) << r.what;
        Transfer().CloseNotice();
    }

    e.platform().filePicked(good, true);
    ASSERT_TRUE(Active(Transfer().questionPanel)) << Notice();
    // A saved level of 2 means levels 0 to 2, so three are open. The trucks come from the
    // unchanged ownership keys.
    EXPECT_EQ(Transfer().questionText->text,
              "Replace your progress with this file?\nCoins: 777\nLevels open: 3 of 16\nTrucks owned: 3");
    EXPECT_EQ(store().Contents(), before) << "nothing changes before the player says so";
    Transfer().ConfirmImport();
    e.RunFrame();
    e.RunFrame();
    EXPECT_EQ(store().GetInt("TotalCash"), 777);
    // The menu started again: a file arriving for the panel that asked, now gone, changes nothing.
    e.platform().filePicked(engine::store_format::Encode(before), true);
    e.RunFrame();
    EXPECT_EQ(store().GetInt("TotalCash"), 777);

    // The hook holds this variable by reference, so from here it reports that no picker opened,
    // and the import must say so at once instead of waiting for a file.
    opens = false;
    ProgressTransfer& again = Open(e);
    again.ImportProgress();
    EXPECT_TRUE(Active(again.noticePanel));
    EXPECT_NE(again.noticeText->text.find("could not open"), std::string::npos) << again.noticeText->text;
}

}  // namespace
}  // namespace game::test
