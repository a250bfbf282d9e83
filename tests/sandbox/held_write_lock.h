// Holds the settings store's write lock, as a writer in another process does, while it
// lives.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace quendo {

class held_write_lock {
public:
    explicit held_write_lock(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~held_write_lock() { sqlite3_close(db_); }
    held_write_lock(const held_write_lock&) = delete;
    held_write_lock& operator=(const held_write_lock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace quendo
