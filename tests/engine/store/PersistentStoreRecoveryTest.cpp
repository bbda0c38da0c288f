/*
 * Checks what a store finds when it opens a folder whose files are damaged, missing or left over
 * from an unfinished save. The RecoveryTest fixture writes two real saves and keeps their bytes. A
 * test then replaces or removes store.dat, opens a new store on the folder, and compares the
 * values, the log lines and the files left behind. The damage table runs each kind of damage
 * through both DamagedFileTest tests. Closing a store can write to disk too, so the scopes around
 * the stores are part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "StoreTestSupport.h"
#include "engine/store/PersistentStore.h"
#include "engine/store/StoreFormat.h"

namespace engine::test {
namespace {

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

/// Two saves on disk: store.dat holds the newer one, store.dat.bak the older.
class RecoveryTest : public StoreTest {
protected:
    // Flushing twice with different values makes the two copies easy to tell apart: miles is 200
    // in store.dat and 100 in the backup, and "newer only" exists in the newer save alone.
    void SetUp() override {
        StoreTest::SetUp();
        auto store = Open();
        store->SetInt("miles", 100);
        store->SetString("driver", "Ana");
        ASSERT_TRUE(store->Flush());
        store->SetInt("miles", 200);
        store->SetString("driver", "Bo");
        store->SetInt("newer only", 1);
        ASSERT_TRUE(store->Flush());
        store.reset();
        m_goodMain = ReadBytes(File("store.dat"));
        m_goodBackup = ReadBytes(File("store.dat.bak"));
        // Drops the lines logged while preparing, so the exact counts of errors and warnings cover
        // only the stores a test opens itself.
        m_log.clear();
    }

    // The absent key matters as much as the two values: it would show if data from the newer save
    // had been mixed in.
    static void ExpectOlderSave(const PersistentStore& store) {
        EXPECT_EQ(store.GetInt("miles"), 100);
        EXPECT_EQ(store.GetString("driver"), "Ana");
        EXPECT_FALSE(store.HasKey("newer only"));
    }

    std::string m_goodMain;
    std::string m_goodBackup;
};

struct DamageCase {
    const char* name;
    std::function<void(std::string& bytes)> damage;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedFileTest : public RecoveryTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // Works on a copy, so m_goodMain and m_goodBackup stay intact for comparison and reuse.
    std::string Damaged(std::string bytes) const {
        GetParam().damage(bytes);
        return bytes;
    }
};

TEST_P(DamagedFileTest, FallsBackToTheBackupLoudlyAndKeepsTheDamagedFile) {
    const std::string damaged = Damaged(m_goodMain);
    // Catches a damage case that changes nothing. A failed ASSERT inside ReplaceInHeader leaves
    // only that helper, so the test itself has to stop here.
    ASSERT_NE(damaged, m_goodMain);
    WriteBytes(File("store.dat"), damaged);
    {
        auto store = Open();
        ExpectOlderSave(*store);
        const auto errors = LinesAt(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], "damaged")) << errors[0];
        EXPECT_TRUE(Contains(errors[0], "last good copy")) << errors[0];
        ASSERT_EQ(DamagedCopies(), std::vector<std::string>{"store.dat.damaged-1"});
        EXPECT_EQ(ReadBytes(File("store.dat.damaged-1")), damaged);
        EXPECT_EQ(ReadBytes(File("store.dat.bak")), m_goodBackup);
    }
    // Closing the store saved the recovered data; the next start is clean and sees the same.
    m_log.clear();
    auto store = Open();
    ExpectOlderSave(*store);
    EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
    EXPECT_EQ(ReadBytes(File("store.dat.damaged-1")), damaged);
}

TEST_P(DamagedFileTest, StartsEmptyOnlyWithAnErrorWhenNoGoodCopyRemains) {
    for (const bool backupExists : {true, false}) {
        SCOPED_TRACE(backupExists ? "backup damaged too" : "no backup");
        // A fresh folder per round restarts the numbering of kept copies at 1; otherwise the
        // second round would also find the copies of the first.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_log.clear();
        const std::string damaged = Damaged(m_goodMain);
        WriteBytes(File("store.dat"), damaged);
        std::vector<std::string> expectedKept = {"store.dat.damaged-1"};
        if (backupExists) {
            WriteBytes(File("store.dat.bak"), Damaged(m_goodBackup));
            // Goes in front because DamagedCopies sorts its names, and after the shared
            // "store.dat." the b of "bak" comes before the d of "damaged".
            expectedKept.insert(expectedKept.begin(), "store.dat.bak.damaged-1");
        }

        auto store = Open();
        EXPECT_FALSE(store->HasKey("miles"));
        const auto errors = LinesAt(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], "damaged")) << errors[0];
        EXPECT_TRUE(Contains(errors[0], "empty")) << errors[0];
        EXPECT_EQ(DamagedCopies(), expectedKept);
        EXPECT_EQ(ReadBytes(File("store.dat.damaged-1")), damaged);

        // The game carries on and saves; the kept copies stay untouched.
        store->SetInt("miles", 5);
        ASSERT_TRUE(store->Flush());
        store.reset();
        EXPECT_EQ(Open()->GetInt("miles"), 5);
        EXPECT_EQ(DamagedCopies(), expectedKept);
    }
}

// Offsets into a store file: the header ends at the first newline, the payload follows.
size_t HeaderEnd(const std::string& bytes) {
    // With the header HAULROAD-STORE 1 0 00000000 the newline is at index 27, so the payload
    // starts at 28. Without a newline, npos + 1 wraps round to 0.
    return bytes.find('\n') + 1;
}

void ReplaceInHeader(std::string& bytes, const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    // Keeps the edit out of the payload. It also fails when the text is not found, since npos is
    // larger than the end of the header.
    ASSERT_LT(at, HeaderEnd(bytes));
    bytes.replace(at, from.size(), to);
}

// The cases cut the file at different places, flip single bits, edit header fields, append bytes,
// or replace the content as a whole. Each lambda must work on the main file and on the backup, so
// positions are computed from the bytes it is given.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Empty", [](std::string& b) { b.clear(); }},
        DamageCase{"TruncatedInPayload", [](std::string& b) { b.resize(b.size() - 3); }},
        DamageCase{"TruncatedAfterHeader", [](std::string& b) { b.resize(HeaderEnd(b)); }},
        DamageCase{"TruncatedInHeader", [](std::string& b) { b.resize(HeaderEnd(b) / 2); }},
        DamageCase{"FlippedPayloadBit", [](std::string& b) { b[b.size() - 2] ^= 0x10; }},
        DamageCase{"FlippedTypeByte", [](std::string& b) { b[HeaderEnd(b)] ^= 0x01; }},
        DamageCase{"FlippedChecksumDigit",
                   [](std::string& b) {
                       // Two before the payload is the last character ahead of the newline: index
                       // 26 when the header is 28 bytes long.
                       char& digit = b[HeaderEnd(b) - 2];
                       digit = digit == '0' ? '1' : '0';
                   }},
        DamageCase{"UnknownVersion", [](std::string& b) { ReplaceInHeader(b, "STORE 1 ", "STORE 2 "); }},
        DamageCase{"VersionWithLeadingZero", [](std::string& b) { ReplaceInHeader(b, "STORE 1 ", "STORE 01 "); }},
        DamageCase{"OtherMagic", [](std::string& b) { ReplaceInHeader(b, "HAULROAD", "HAULROAE"); }},
        DamageCase{"TrailingGarbage", [](std::string& b) { b += "garbage"; }},
        DamageCase{"TrailingNewline", [](std::string& b) { b += '\n'; }},
        DamageCase{"ZeroedTail", [](std::string& b) { std::fill(b.begin() + static_cast<long>(b.size() / 2), b.end(), '\0'); }},
        DamageCase{"RandomBytes",
                   [](std::string& b) {
                       // The fixed seed gives the same bytes on every run, so a failure can be
                       // repeated. The length stays that of the good file.
                       std::mt19937 random(1234);
                       for (char& c : b) c = static_cast<char>(random());
                   }},
        DamageCase{"OtherProgramsText", [](std::string& b) { b = "miles=100\ndriver=Ana\n"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each round's store closes at the end of the loop body, before the next round writes its own
// store.dat, so the older save has to be recovered three times in a row.
TEST_F(RecoveryTest, ADamagedFileIsNeverOverwrittenByALaterOne) {
    for (int round = 1; round <= 3; ++round) {
        WriteBytes(File("store.dat"), "damaged " + std::to_string(round));
        auto store = Open();
        ExpectOlderSave(*store);
    }
    ASSERT_EQ(DamagedCopies(), (std::vector<std::string>{"store.dat.damaged-1", "store.dat.damaged-2",
                                                         "store.dat.damaged-3"}));
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(ReadBytes(File("store.dat.damaged-" + std::to_string(round))),
                  "damaged " + std::to_string(round));
    }
}

TEST_F(RecoveryTest, LeftoverTempFileIsDiscardedEvenIfItLooksComplete) {
    // A save that never reached its rename was never reported as done: its data must not appear.
    WriteBytes(File("store.dat.tmp"), store_format::Encode({{"miles", int32_t{999}}}));
    auto store = Open();
    // 200 is the value in store.dat; 999 would mean the temp file was read, and 100 that the
    // backup was.
    EXPECT_EQ(store->GetInt("miles"), 200);
    EXPECT_FALSE(std::filesystem::exists(File("store.dat.tmp")));
    EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
}

// Nothing is set or flushed here, so store.dat can come back only through opening and closing the
// store.
TEST_F(RecoveryTest, MissingMainFileFallsBackToTheBackup) {
    std::filesystem::remove(File("store.dat"));
    {
        auto store = Open();
        ExpectOlderSave(*store);
        EXPECT_EQ(LinesAt(LogLevel::Warning).size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::exists(File("store.dat"))) << "the recovered data is saved back";
}

TEST_F(RecoveryTest, SaveAfterRecoveryKeepsTheGoodBackupUntilANewGoodFileExists) {
    WriteBytes(File("store.dat"), "junk");
    auto store = Open();
    store->SetInt("miles", 300);
    ASSERT_TRUE(store->Flush());
    // Now store.dat is the new save; the backup still is the older good save, not the junk.
    EXPECT_EQ(ReadBytes(File("store.dat.bak")), m_goodBackup);
    // This save makes the 300 save the backup in place of the older one, so damaging store.dat
    // afterwards must give 300, not 100 or 400.
    store->SetInt("miles", 400);
    ASSERT_TRUE(store->Flush());
    store.reset();
    WriteBytes(File("store.dat"), "junk again");
    EXPECT_EQ(Open()->GetInt("miles"), 300);
}

}  // namespace
}  // namespace engine::test
