#pragma once

#include "db/store.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace norva::test {

/// The moment `unix_seconds` after the epoch, as the backup clock gives it.
inline std::chrono::system_clock::time_point at(std::int64_t unix_seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unix_seconds));
}

/// A fresh folder holding a migrated `norva.db`, open as the program opens it.
///
/// The store is migrated in memory and written out in one go: a file migrated step by step
/// waits for the disk at every commit, which made these suites slow for nothing they check.
class StoreFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        auto seed = open_memory_store();
        ASSERT_TRUE(seed.has_value());
        ASSERT_TRUE(seed->db().run("VACUUM INTO ?", database().string()));
        reopen();
    }

    void reopen() {
        m_store.reset();
        auto store = open_store_in(m_dir.path());
        ASSERT_TRUE(store.has_value()) << error_structured(store.error());
        m_store.emplace(std::move(*store));
    }

    std::filesystem::path database() const { return m_dir / "norva.db"; }
    std::filesystem::path backups() const { return m_dir / "backups"; }
    Store& store() { return *m_store; }

    TempDir m_dir;
    std::optional<Store> m_store;
};

} // namespace norva::test
