/*
 * Gives the store tests a private folder on disk and a record of what the stores log. SetUp
 * creates the root and chooses the store folder inside it, Open passes each store a logger that
 * appends to m_log, and TearDown deletes the root. Stores opened in one test share that log, so
 * tests clear it before counting lines.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/LogLevel.h"
#include "engine/store/PersistentStore.h"

namespace engine::test {

/// A fresh folder under the system temp dir per test, removed afterwards, and a log sink that records
/// every line the stores opened through it emit.
class StoreTest : public ::testing::Test {
public:
    // Binary mode keeps line endings as they are. A file that cannot be opened reads as empty.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failure here returns only from this helper; the calling test runs on.
        ASSERT_TRUE(out.good()) << path;
    }

protected:
    struct LogLine {
        LogLevel level;
        std::string text;
    };

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "haulroad-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern afterwards holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = m_root / "save";
    }

    void TearDown() override {
        // The error code keeps a failed cleanup from throwing.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    PersistentStore::LogFn Logger() {
        // Captures this, so a store must not outlive its fixture. The text is copied because the
        // view may end with the call.
        return [this](LogLevel level, std::string_view text) { m_log.push_back({level, std::string(text)}); };
    }

    std::unique_ptr<PersistentStore> Open() { return Open(m_folder); }
    std::unique_ptr<PersistentStore> Open(const std::filesystem::path& folder) {
        return std::make_unique<PersistentStore>(folder, Logger());
    }

    std::vector<std::string> LinesAt(LogLevel level) const {
        std::vector<std::string> lines;
        for (const LogLine& line : m_log) {
            if (line.level == level) lines.push_back(line.text);
        }
        return lines;
    }

    std::filesystem::path File(std::string_view name) const { return m_folder / name; }

    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code, a missing folder gives an empty list.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) names.push_back(name);
        }
        // Directory order is unspecified; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    std::vector<LogLine> m_log;
};

}  // namespace engine::test
