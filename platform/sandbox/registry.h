// The machine's registry, kept in an SQLite file: keys and values whose names compare
// without regard to case and keep the case they were first written in; the values of a
// key stay in the order they were first written. Every change is one transaction; a
// writer waits a few seconds for another one to finish, then fails with run-time error
// 75. Reads never wait for a writer and work on a full disk.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/text.h"

struct sqlite3;

namespace quendo::sandbox {

// A key: the root's full name ("HKEY_CURRENT_USER") and the names below it.
using key_path = std::vector<text>;

// "HKCU\Software\x" or "HKEY_CURRENT_USER\Software\x" (roots in any case, the usual
// abbreviations HKCU, HKLM, HKCR, HKU, HKCC); nothing for an unknown root or an empty name.
std::optional<key_path> parse_key_path(text_view path);
text to_text(const key_path& key);

// The key under which the machine's regsvr32 records the files it registered (value
// name: the file's Windows path; data: when). It reads no file: a file it registered
// stands for whatever classes it serves.
inline constexpr text_view registered_servers_key = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\quendo-wincmd\\regsvr32";

struct registry_value {
    text name, type, data;
    bool operator==(const registry_value&) const = default;
};

class registry {
public:
    // Opens the registry file, making it with its tables when missing (only then does
    // opening write). Fails with run-time error 75 when it cannot be opened or made.
    explicit registry(const std::filesystem::path& file);
    ~registry();
    registry(const registry&) = delete;
    registry& operator=(const registry&) = delete;

    // Stores a REG_SZ value, making the keys that are missing and replacing a value of
    // the same name in its place.
    void set_value(const key_path& key, const text& name, const text& data);
    // The key's values in the order written; nothing when the key does not exist.
    std::optional<std::vector<registry_value>> values(const key_path& key);
    // The names of the key's subkeys in name order; nothing when the key does not exist.
    std::optional<std::vector<text>> subkeys(const key_path& key);
    // The key's names as stored; nothing when the key does not exist.
    std::optional<key_path> stored_path(const key_path& key);
    // Removes the key with everything below it; false when it does not exist.
    bool delete_key(const key_path& key);
    // Removes one value; false when the key or the value does not exist.
    bool delete_value(const key_path& key, const text& name);

    // From now on, commits wait for no write to disk and no checkpoint runs, until
    // write_to_disk: a run's several changes then cost one write to disk in all.
    void defer_writing();
    // Writes what was committed to disk, and commits wait for the disk as before; run-time
    // error 75 when the disk refuses it. Closing then writes nothing more, unless a change
    // came after.
    void write_to_disk();

private:
    class statement;
    class transaction;
    bool has_tables();
    void make_tables();
    // The key's id, found level by level from the root; `stored`, when given, receives
    // its names as stored.
    std::optional<long long> find_key(const key_path& key, key_path* stored = nullptr);
    // The rows `sql` selects for the key's id (?1), each read by `read`; nothing when the
    // key does not exist.
    template <class Row, class Read>
    std::optional<std::vector<Row>> rows_of_key(const key_path& key, const char* sql, Read read);
    long long make_key(const key_path& key);
    void run(const char* sql);

    sqlite3* db_ = nullptr;
    bool deferring_ = false;
};

}  // namespace quendo::sandbox
