/*
 * Checks that a key-value store of integers and texts keeps its values in memory, on disk and
 * across reopens, and that it saves at the right moments. Tests change a store, flush, tick or
 * destroy it, then open a second one on the same folder, because only that shows what reached the
 * disk. The parameterized suites run one body over a table of write sequences, frame scripts,
 * lifecycle events, broken folders or environments. The fixture from StoreTestSupport.h supplies
 * the folder, the captured log and the helpers that open stores and read files.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/store/FileOps.h"
#include "engine/store/PersistentStore.h"

namespace engine::test {
namespace {

using namespace std::string_literals;

// ---- Values and keys -------------------------------------------------------------------------------------

TEST_F(StoreTest, FreshStoreCreatesItsFolderAndReadsAbsentKeysAsDefaults) {
    // Three levels below the root, so opening the store has to create the folders in between and
    // not only the last one.
    const std::filesystem::path nested = m_root / "a" / "b" / "save";
    {
        auto store = Open(nested);
        EXPECT_EQ(store->Folder(), nested);
        EXPECT_TRUE(std::filesystem::is_directory(nested));
        EXPECT_EQ(store->GetInt("missing"), 0);
        EXPECT_EQ(store->GetString("missing"), "");
        EXPECT_FALSE(store->HasKey("missing"));
        EXPECT_FALSE(store->IsDirty());
        // Flush returns true when there is nothing to save, so true means that no data is pending,
        // not that a file was written.
        EXPECT_TRUE(store->Flush());
    }
    // Checked after the block has closed, so that it covers the destructor as well as the explicit
    // Flush.
    EXPECT_FALSE(std::filesystem::exists(nested / "store.dat")) << "a clean store must not write";
    EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
    EXPECT_TRUE(LinesAt(LogLevel::Warning).empty());
}

TEST_F(StoreTest, KeysAreCaseSensitiveAndExact) {
    {
        // Nothing is flushed here: the three keys reach the disk only because the store is
        // destroyed at the end of the block, before the second Open.
        auto store = Open();
        store->SetInt("Speed", 1);
        store->SetInt("speed", 2);
        store->SetString("speed ", "trailing space");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Speed"), 1);
    EXPECT_EQ(store->GetInt("speed"), 2);
    EXPECT_FALSE(store->HasKey("SPEED"));
    EXPECT_EQ(store->GetString("speed "), "trailing space");
    // This key holds the integer 2, which reads as empty text. If the trailing space were trimmed,
    // the text would have replaced the integer and this would read "trailing space".
    EXPECT_EQ(store->GetString("speed"), "");
}

// One key, a sequence of writes: the last write wins, of whichever kind, in memory and after a reopen.
struct OverwriteCase {
    const char* name;
    // Applied in order to the key "k". The list must not be empty, because the expected result is
    // taken from its last element.
    std::vector<std::variant<int32_t, std::string>> writes;
    // GoogleTest finds this function by argument lookup and prints the case's name in failure
    // messages instead of a dump of its bytes.
    friend void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }
};

class OverwriteTest : public StoreTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, LastWriteWinsAndReplacesTheOtherKind) {
    const auto& writes = GetParam().writes;
    // Runs on the live store and again on a reopened one, so both must agree. A failed ASSERT in
    // here leaves only the lambda, not the test.
    const auto check = [&](const PersistentStore& store) {
        ASSERT_TRUE(store.HasKey("k"));
        if (const auto* number = std::get_if<int32_t>(&writes.back())) {
            EXPECT_EQ(store.GetInt("k"), *number);
            EXPECT_EQ(store.GetString("k"), "") << "an integer key reads as empty text";
        } else {
            EXPECT_EQ(store.GetString("k"), std::get<std::string>(writes.back()));
            EXPECT_EQ(store.GetInt("k"), 0) << "a text key reads as 0, even if the text looks like a number";
        }
    };
    {
        auto store = Open();
        for (const auto& write : writes) {
            if (const auto* number = std::get_if<int32_t>(&write)) {
                store->SetInt("k", *number);
            } else {
                store->SetString("k", std::get<std::string>(write));
            }
        }
        check(*store);
        // Asserted, so that a failed save is reported here and not as a wrong value after the
        // reopen.
        ASSERT_TRUE(store->Flush());
    }
    // The temporary store lives until the whole expression ends, so the reference handed to the
    // check stays valid throughout.
    check(*Open());
}

// The other kind must read as its default: after 42 and then "42", GetString gives "42" and GetInt
// gives 0. In EmptyTextOverInt and ZeroOverText both getters return the same as for an absent key,
// so only the HasKey check tells a stored empty value from a missing one. The case name becomes
// part of the test name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Writes, OverwriteTest,
    ::testing::Values(OverwriteCase{"IntOverInt", {int32_t{7}, int32_t{-3}}},
                      OverwriteCase{"TextOverText", {"long first value"s, "short"s}},
                      OverwriteCase{"TextOverInt", {int32_t{42}, "42"s}},
                      OverwriteCase{"IntOverText", {"7"s, int32_t{7}}},
                      OverwriteCase{"EmptyTextOverInt", {int32_t{5}, ""s}},
                      OverwriteCase{"ZeroOverText", {"x"s, int32_t{0}}},
                      OverwriteCase{"BackAndForth", {int32_t{1}, "a"s, int32_t{2}, "b"s, int32_t{3}}},
                      OverwriteCase{"Int32Min", {int32_t{1}, std::numeric_limits<int32_t>::min()}},
                      OverwriteCase{"Int32Max", {"x"s, std::numeric_limits<int32_t>::max()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, KeysAndTextsWithAnyBytesSurviveAReopen) {
    // The s suffix matters where a literal contains a NUL: without it the string would be built
    // from a char pointer and end at the first NUL. The key of a single NUL byte must also stay
    // apart from the empty key. The "big" value is 1,048,579 bytes long, and its "end" would be
    // missing if the tail were cut off.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"", "value under the empty key"},
        {"with spaces", "  leading and trailing  "},
        {"line\nbreak", "one\ntwo\r\nthree\n"},
        {"quotes\"'`", "\"quoted\" 'single' \\back\\slash"},
        {"nul\0inside"s, "a\0b\0"s},
        {"\0"s, ""},
        {"unicode \xC3\xA9t\xC3\xA9 \xE2\x9B\xBD", "\xF0\x9F\x9A\x9A truck \xE6\x97\xA5\xE6\x9C\xAC"},
        {"HAULROAD-STORE 1 0 00000000\n", "HAULROAD-STORE 1 0 00000000\n"},
        {"high bytes \xFF\xFE\x80", std::string(256, '\xFF')},
        {"big", std::string(1 << 20, 'z') + "end"},
    };
    {
        auto store = Open();
        for (const auto& [key, value] : texts) store->SetString(key, value);
        // This key is eight bytes long, counting the NUL at its end. The seven-byte key without it
        // is looked up after the reopen and must be absent.
        store->SetInt("int\nkey\0"s, -123456789);
    }
    auto store = Open();
    for (const auto& [key, value] : texts) {
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetString(key), value) << "key of " << key.size() << " bytes";
    }
    EXPECT_EQ(store->GetInt("int\nkey\0"s), -123456789);
    EXPECT_FALSE(store->HasKey("int\nkey")) << "a key is not cut at a NUL byte";
    EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
}

TEST_F(StoreTest, DeleteAllReachesTheDiskAndIsNotUndoneByTheBackup) {
    {
        auto store = Open();
        store->SetInt("miles", 900);
        store->SetString("driver", "Ana");
        ASSERT_TRUE(store->Flush());
        store->SetInt("miles", 901);  // A second save so a backup with data exists.
        ASSERT_TRUE(store->Flush());
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("miles"));
        EXPECT_TRUE(store->IsDirty());
        ASSERT_TRUE(store->Flush());
    }
    // If loading took a file without entries for a broken one and fell back on the backup, the
    // deleted keys would come back here.
    auto store = Open();
    EXPECT_FALSE(store->HasKey("miles"));
    EXPECT_FALSE(store->HasKey("driver"));
    EXPECT_TRUE(LinesAt(LogLevel::Error).empty()) << "an empty store is a valid file, not a damaged one";
}

TEST_F(StoreTest, WritingTheValueAKeyAlreadyHoldsKeepsTheStoreClean) {
    auto store = Open();
    store->SetInt("n", 5);
    store->SetString("s", "text");
    ASSERT_TRUE(store->Flush());

    // The same values again: a write has to be compared with what is stored before it may mark the
    // store dirty.
    store->SetInt("n", 5);
    store->SetString("s", "text");
    EXPECT_FALSE(store->IsDirty());

    store->SetString("n", "5");  // Same digits, other kind: a real change.
    EXPECT_TRUE(store->IsDirty());
    ASSERT_TRUE(store->Flush());
    // GetInt on this text key already returns 0, so a comparison that went through the getter
    // would miss the change. The kind has to be compared too.
    store->SetInt("s", 0);
    EXPECT_TRUE(store->IsDirty());
}

// ---- Flush policy ----------------------------------------------------------------------------------------

// A script of frames: each step either changes a value, ticks, or flushes, then may state whether the
// store must still be dirty.
struct TickStep {
    enum class Kind { Set, Tick, Flush };
    Kind kind;
    // Used by Tick steps only; the other two kinds leave it at 0.
    double seconds;
    // Without a value the state after this step is not checked.
    std::optional<bool> dirtyAfter;
};

struct TickCase {
    const char* name;
    std::vector<TickStep> steps;
    friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
};

// Expects a dirty store, which holds only because the test writes a new number for each Set step.
TickStep Set() {
    return {TickStep::Kind::Set, 0.0, true};
}
TickStep Tick(double seconds, bool dirtyAfter) {
    return {TickStep::Kind::Tick, seconds, dirtyAfter};
}
TickStep FlushNow() {
    return {TickStep::Kind::Flush, 0.0, false};
}

// `count` frames of `frameSeconds`, checked only after the last one.
std::vector<TickStep> Frames(int count, double frameSeconds, bool dirtyAfterLast) {
    // The count must be at least 1, since the last frame is accessed right after this. The frames
    // before it carry no expectation, so a failure is reported for the end of the run and not for
    // the frame where it happened.
    std::vector<TickStep> frames(static_cast<size_t>(count),
                                 {TickStep::Kind::Tick, frameSeconds, std::nullopt});
    frames.back().dirtyAfter = dirtyAfterLast;
    return frames;
}

std::vector<TickStep> Concat(std::initializer_list<std::vector<TickStep>> pieces) {
    std::vector<TickStep> all;
    for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

class TickFlushTest : public StoreTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickFlushTest, FlushesOnlyOnceTheIntervalHasPassedWhileDirty) {
    auto store = Open();
    int32_t written = 0;
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const TickStep& step = GetParam().steps[i];
        switch (step.kind) {
            case TickStep::Kind::Set:
                // Counting up makes each Set a real change. Writing the same number again after a
                // flush would leave the store clean and break the step's expectation.
                store->SetInt("odometer", ++written);
                break;
            case TickStep::Kind::Tick:
                store->Tick(step.seconds);
                break;
            case TickStep::Kind::Flush:
                ASSERT_TRUE(store->Flush());
                break;
        }
        if (step.dirtyAfter) {
            ASSERT_EQ(store->IsDirty(), *step.dirtyAfter) << "after step " << i;
        }
    }
    // Only a clean store promises that its last value is on disk. The second store is opened while
    // the first is still alive, so it sees the file and not what a destructor might add.
    if (!store->IsDirty()) {
        EXPECT_EQ(Open()->GetInt("odometer"), written) << "a clean store has its last value on disk";
    }
}

// Most scripts are written relative to the interval, but SixtyFpsFrames is not: 294 frames of 1/60
// s make 4.9 s and 12 more make 5.1 s, so it holds only while the interval lies between those two.
const double kInterval = PersistentStore::kFlushInterval;

// Time counts even while the store is clean, so after two idle intervals the first 0.01 s tick
// following a change saves at once. A save starts the count again: without that, the 3 s before
// the explicit flush would make the next long tick save too early. Of the bad frame times, -100
// would postpone the save, infinity would trigger it immediately and NaN would spoil the sum. All
// three must leave the count untouched, so the interval is still reached by the last two ticks.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TickFlushTest,
    ::testing::Values(
        TickCase{"OneLongFrame", {Set(), Tick(kInterval - 0.1, true), Tick(0.1, false)}},
        TickCase{"SixtyFpsFrames",
                 Concat({{Set()}, Frames(294, 1.0 / 60, true), Frames(12, 1.0 / 60, false)})},
        TickCase{"CleanStoreNeverFlushesButKeepsCounting",
                 {Tick(kInterval * 2, false), Set(), Tick(0.01, false)}},
        TickCase{"ExplicitFlushRestartsTheInterval",
                 {Set(), Tick(3.0, true), FlushNow(), Set(), Tick(kInterval - 0.1, true), Tick(0.2, false)}},
        TickCase{"IntervalRestartsAfterEachTimedFlush",
                 {Set(), Tick(kInterval, false), Set(), Tick(kInterval - 0.1, true), Tick(0.1, false)}},
        TickCase{"BadFrameTimesAreIgnored",
                 {Set(), Tick(-100.0, true), Tick(std::nan(""), true),
                  Tick(std::numeric_limits<double>::infinity(), true), Tick(kInterval - 0.1, true),
                  Tick(0.1, false)}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LifecycleCase {
    const char* name;
    // Takes the owning pointer by reference so that a case can destroy the store as its event.
    std::function<void(std::unique_ptr<PersistentStore>&)> event;
    // Whether "fuel" must be on disk right after the event, with no further call.
    bool flushes;
    friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
};

class LifecycleFlushTest : public StoreTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleFlushTest, FlushesOnPauseQuitAndDestruction) {
    auto store = Open();
    store->SetInt("fuel", 37);
    GetParam().event(store);
    // Null after the Destruction case, where only the file can tell what happened.
    if (store) {
        EXPECT_EQ(store->IsDirty(), !GetParam().flushes);
    }
    // Opened while the first store still exists. In the cases that do not flush, its destructor
    // would otherwise save the value first and hide the difference.
    auto reader = Open();
    EXPECT_EQ(reader->HasKey("fuel"), GetParam().flushes);
    EXPECT_EQ(reader->GetInt("fuel"), GetParam().flushes ? 37 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, LifecycleFlushTest,
    ::testing::Values(LifecycleCase{"Pause", [](auto& s) { s->OnApplicationPause(true); }, true},
                      LifecycleCase{"Resume", [](auto& s) { s->OnApplicationPause(false); }, false},
                      LifecycleCase{"Quit", [](auto& s) { s->OnQuit(); }, true},
                      LifecycleCase{"Destruction", [](auto& s) { s.reset(); }, true},
                      LifecycleCase{"ShortFrame", [](auto& s) { s->Tick(1.0 / 60); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Failed saves ----------------------------------------------------------------------------------------

// Ways a save can fail without relying on permissions (the tests may run as root). Each case breaks the
// folder, later repairs it; `folder` is the store's folder inside the test root.
struct FailureCase {
    const char* name;
    // True when the store has to start in a broken folder; false when it first saves successfully
    // and loses the folder later.
    bool breakBeforeOpen;
    std::function<void(const std::filesystem::path& folder)> breakIt;
    std::function<void(const std::filesystem::path& folder)> repair;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class FlushFailureTest : public StoreTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FlushFailureTest, FailedSaveKeepsDataDirtyAndTheOldFileIntactThenSucceedsAfterRepair) {
    // Two levels below the root, so that a case can put a file in place of the parent as well as
    // of the folder itself.
    const std::filesystem::path folder = m_root / "profile" / "save";
    if (GetParam().breakBeforeOpen) GetParam().breakIt(folder);
    auto store = Open(folder);
    if (!GetParam().breakBeforeOpen) {
        store->SetInt("miles", 1);
        ASSERT_TRUE(store->Flush());
        GetParam().breakIt(folder);
    }
    // Drops whatever opening and the first save logged, so that the count of error lines below
    // belongs to the failed Flush alone.
    m_log.clear();

    store->SetInt("miles", 2);
    store->SetString("driver", "Bo");
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(store->GetInt("miles"), 2);
    EXPECT_EQ(store->GetString("driver"), "Bo");
    ASSERT_EQ(LinesAt(LogLevel::Error).size(), 1u);
    EXPECT_NE(LinesAt(LogLevel::Error)[0].find("save failed"), std::string::npos)
        << LinesAt(LogLevel::Error)[0];

    store->OnApplicationPause(true);  // Retries fail the same way and keep everything.
    store->Tick(PersistentStore::kFlushInterval);
    EXPECT_TRUE(store->IsDirty());
    EXPECT_EQ(store->GetInt("miles"), 2);

    if (std::filesystem::is_regular_file(folder / "store.dat")) {
        EXPECT_EQ(Open(folder)->GetInt("miles"), 1) << "a failed save must not touch the last good file";
    }

    // The repair only removes the file in the way. The folder is still missing afterwards, so the
    // Flush that follows succeeds only if saving creates the folders again.
    GetParam().repair(folder);
    m_log.clear();
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->IsDirty());
    store.reset();
    auto reopened = Open(folder);
    EXPECT_EQ(reopened->GetInt("miles"), 2);
    EXPECT_EQ(reopened->GetString("driver"), "Bo");
    EXPECT_TRUE(LinesAt(LogLevel::Error).empty());
}

// A regular file where a folder is needed makes creating anything beneath it fail for every user,
// root included.
void MakeFile(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    StoreTest::WriteBytes(path, "not a folder");
}

INSTANTIATE_TEST_SUITE_P(Breakages, FlushFailureTest,
                         ::testing::Values(FailureCase{"ParentIsAFileFromTheStart", true,
                                                       [](const auto& f) { MakeFile(f.parent_path()); },
                                                       [](const auto& f) {
                                                           std::filesystem::remove(f.parent_path());
                                                       }},
                                           FailureCase{"FolderReplacedByAFile", false,
                                                       [](const auto& f) {
                                                           // This deletes the saved store.dat too, so the
                                                           // values found after the repair can only come from
                                                           // what the store kept in memory.
                                                           std::filesystem::remove_all(f);
                                                           MakeFile(f);
                                                       },
                                                       [](const auto& f) { std::filesystem::remove(f); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store grown past what the reader accepts used to be written, and the next start set both copies
// aside as too large and began empty. Now that save fails and the last good file stays readable.
TEST_F(StoreTest, ASaveTheReaderWouldRefuseIsNotWrittenAndTheLastGoodFileStays) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background save" : "flush");
        // The second pass must not find the store saved by the first one.
        std::filesystem::remove_all(m_folder);
        auto store = Open();
        store->SetInt("TotalCash", 700);
        ASSERT_TRUE(store->Flush());
        const std::string good = ReadBytes(File("store.dat"));
        std::vector<std::string> reported;
        store->onSaveFailed = [&](const std::string& why) { reported.push_back(why); };

        // The value alone is as large as a whole file may be, so together with its key and the
        // other entry the file is certain to exceed the limit.
        store->SetString("huge", std::string(file_ops::kMaxStoreFileBytes, 'x'));
        if (background) {
            store->SetBackgroundSaves(true);
            store->Tick(PersistentStore::kFlushInterval);
            // The timed save runs on a worker thread, so its result can be examined only after
            // this wait.
            store->WaitForSave();
        } else {
            EXPECT_FALSE(store->Flush());
        }
        EXPECT_TRUE(store->IsDirty());
        EXPECT_EQ(store->FailedSaves(), 1);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("a store file may hold; the last good save is kept"), std::string::npos)
            << reported[0];
        EXPECT_EQ(ReadBytes(File("store.dat")), good);
        EXPECT_FALSE(std::filesystem::exists(File("store.dat.tmp")));

        // Once the oversized entry is gone the same store can save again; the failure leaves no
        // lasting state behind.
        store->DeleteKey("huge");
        store->SetInt("TotalCash", 800);
        EXPECT_TRUE(store->Flush());
        store.reset();
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("TotalCash"), 800);
        EXPECT_TRUE(DamagedCopies().empty());
    }
}

// ---- Default folder --------------------------------------------------------------------------------------

struct FolderCase {
    const char* name;
    // No value means the variable is unset, which is a different case from an empty string.
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::filesystem::path expected;
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

// The environment belongs to the whole process, so the real values are put back after each case;
// otherwise later tests in the same run would see the paths set here.
class DefaultFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        Save("XDG_DATA_HOME", m_savedDataHome);
        Save("HOME", m_savedHome);
    }
    void TearDown() override {
        Put("XDG_DATA_HOME", m_savedDataHome);
        Put("HOME", m_savedHome);
    }
    static void Save(const char* name, std::optional<std::string>& slot) {
        const char* value = std::getenv(name);
        // An unset variable leaves the slot empty, and TearDown then unsets it again instead of
        // setting it to an empty string.
        if (value != nullptr) slot = value;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::optional<std::string> m_savedDataHome;
    std::optional<std::string> m_savedHome;
};

TEST_P(DefaultFolderTest, FollowsXdgThenHomeThenTheWorkingFolder) {
    Put("XDG_DATA_HOME", GetParam().dataHome);
    Put("HOME", GetParam().home);
    EXPECT_EQ(PersistentStore::DefaultFolder(), GetParam().expected);
}

// An empty or relative XDG_DATA_HOME counts as unset, and an empty HOME does too. Paths are
// compared element by element, so "./haulroad-data" would not equal "haulroad-data".
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultFolderTest,
    ::testing::Values(FolderCase{"XdgSet", "/xdg/data", "/home/ana", "/xdg/data/haulroad"},
                      FolderCase{"XdgEmpty", "", "/home/ana", "/home/ana/.local/share/haulroad"},
                      FolderCase{"XdgRelativeIsIgnored", "rel/data", "/home/ana",
                                 "/home/ana/.local/share/haulroad"},
                      FolderCase{"OnlyHome", std::nullopt, "/home/ana", "/home/ana/.local/share/haulroad"},
                      FolderCase{"Neither", std::nullopt, std::nullopt, "./haulroad-data"},
                      FolderCase{"HomeEmpty", std::nullopt, "", "./haulroad-data"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
