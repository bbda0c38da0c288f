#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/store/PersistentStore.h"
#include "engine/store/StoreFormat.h"

namespace engine::test {
namespace {

// A dataset whose every value encodes its generation; texts of varied length make the file span several
// pages, so a torn write could not pass for a whole one.
constexpr int kKeys = 48;
constexpr int kRounds = 200;
constexpr unsigned kSeed = 20240611;
constexpr int kMaxKillDelayMicros = 12000;

std::string IntKey(int i) {
    return "int/" + std::to_string(i);
}
std::string TextKey(int i) {
    return "text/" + std::to_string(i);
}
int32_t IntValue(int32_t generation, int i) {
    return generation * 1000 + i;
}
std::string TextValue(int32_t generation, int i) {
    return "generation " + std::to_string(generation) + " key " + std::to_string(i) + " " +
           std::string(static_cast<size_t>((i * 37) % 400), static_cast<char>('a' + generation % 26));
}

// What the child tells the parent through the pipe. A record is smaller than PIPE_BUF, so it arrives whole.
struct Report {
    enum Kind : int32_t { Started = 1, Finished = 2 };
    int32_t kind;
    int32_t generation;
};

/// `background`: each generation is saved as the window build saves, by a timed flush on the store's
/// worker thread (which the kill may catch in the middle of writing); otherwise by Flush.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int reportFd, bool background, pid_t parent) {
    // Never outlive a parent that died without killing us (whenever that is: no timer that a slow
    // machine could outrun).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(4);
    PersistentStore store(folder);
    store.SetBackgroundSaves(background);
    int32_t generation = store.GetInt("generation");
    for (;;) {
        ++generation;
        const Report started{Report::Started, generation};
        if (::write(reportFd, &started, sizeof started) != sizeof started) ::_exit(2);
        for (int i = 0; i < kKeys; ++i) {
            store.SetInt(IntKey(i), IntValue(generation, i));
            store.SetString(TextKey(i), TextValue(generation, i));
        }
        store.SetInt("generation", generation);
        if (background) {
            store.Tick(PersistentStore::kFlushInterval);
            store.WaitForSave();
            if (store.IsDirty()) ::_exit(3);
        } else if (!store.Flush()) {
            ::_exit(3);
        }
        const Report finished{Report::Finished, generation};
        if (::write(reportFd, &finished, sizeof finished) != sizeof finished) ::_exit(2);
    }
}

class KillTest : public StoreTest, public ::testing::WithParamInterface<bool> {};

// The child saves generation after generation of the dataset; the parent SIGKILLs it at a random moment,
// reopens the store and demands exactly one whole generation: the last one the child finished, or the one it
// was writing if that save got as far as its rename.
TEST_P(KillTest, SigkillAtAnyMomentLeavesExactlyOneWholeGeneration) {
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayMicros(0, kMaxKillDelayMicros);
    int32_t onDisk = 0;
    int newerThanReported = 0;
    int leftoverTemp = 0;

    for (int round = 0; round < kRounds; ++round) {
        const int delay = delayMicros(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delay) +
                     " us, seed " + std::to_string(kSeed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(m_folder, fds[1], GetParam(), parent);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delay));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        int32_t lastStarted = onDisk;
        int32_t lastFinished = onDisk;
        Report report{};
        ssize_t got = 0;
        while ((got = ::read(fds[0], &report, sizeof report)) == sizeof report) {
            (report.kind == Report::Started ? lastStarted : lastFinished) = report.generation;
        }
        ASSERT_EQ(got, 0) << "a report arrived torn";
        ::close(fds[0]);

        if (std::filesystem::exists(File("store.dat.tmp"))) ++leftoverTemp;
        if (std::filesystem::exists(File("store.dat"))) {
            // store.dat itself must verify: a kill is no reason to need the backup.
            const auto decoded = store_format::Decode(ReadBytes(File("store.dat")));
            ASSERT_TRUE(decoded.entries) << decoded.error;
            EXPECT_EQ(decoded.entries->size(), static_cast<size_t>(2 * kKeys + 1))
                << "no stray or missing keys";
        }

        m_log.clear();
        auto store = Open();
        ASSERT_TRUE(LinesAt(LogLevel::Error).empty()) << LinesAt(LogLevel::Error)[0];
        ASSERT_TRUE(DamagedCopies().empty());
        const int32_t generation = store->GetInt("generation");
        if (generation == 0) {
            ASSERT_EQ(lastFinished, 0) << "a finished save vanished";
            ASSERT_FALSE(store->HasKey(IntKey(0)));
            continue;
        }
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(store->GetInt(IntKey(i)), IntValue(generation, i)) << "key " << i;
            ASSERT_EQ(store->GetString(TextKey(i)), TextValue(generation, i)) << "key " << i;
        }
        ASSERT_TRUE(generation == lastFinished ||
                    (generation == lastFinished + 1 && generation == lastStarted))
            << "found generation " << generation << ", child finished " << lastFinished << " and started "
            << lastStarted;
        if (generation != lastFinished) ++newerThanReported;
        onDisk = generation;
    }
    // Not asserted (it depends on timing), but shows the kills landed inside saves.
    std::cout << "[ kill test ] " << kRounds << " rounds, " << onDisk << " generations, " << newerThanReported
              << " kills after a rename but before the report, " << leftoverTemp
              << " with a half-done temp file\n";
}

INSTANTIATE_TEST_SUITE_P(SaveMode, KillTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BackgroundSaves" : "Flush";
                         });

}  // namespace
}  // namespace engine::test
