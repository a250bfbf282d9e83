#include "platform/sandbox/registry.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <array>

#include "platform/run_time_error.h"
#include "platform/sandbox/own_files.h"

namespace quendo::sandbox {

namespace {

struct root_name {
    text_view full, short_form;
};
constexpr std::array<root_name, 5> roots{{
    {u"HKEY_CLASSES_ROOT", u"HKCR"},
    {u"HKEY_CURRENT_USER", u"HKCU"},
    {u"HKEY_LOCAL_MACHINE", u"HKLM"},
    {u"HKEY_USERS", u"HKU"},
    {u"HKEY_CURRENT_CONFIG", u"HKCC"},
}};

// A writer that finds another one writing waits this long, then gives up with run-time
// error 75: long enough for any change the utility or the emulator makes, short enough
// that a user never faces a frozen window. Readers never wait for a writer (WAL).
constexpr int busy_timeout_ms = 5'000;

// Run-time error 75 naming the store's file, so that an administrator knows which file
// is damaged or held, and, for the log, what to do about it.
[[noreturn]] void store_failed(const std::string& file, int code) {
    const int n = static_cast<int>(error_number::path_file_access);
    run_time_error failure(n, error_description(n) + u"：" + from_utf8(file));
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        failure.advise(u"another program kept the store busy for more than 5 s: let it end, then run again");
    else if (code == SQLITE_IOERR_FSYNC)
        failure.advise(
            u"the disk did not write the store, so what the run recorded may be lost: check the "
            u"disk holding the machine folder, then run again");
    else
        failure.advise(
            u"the store is damaged or cannot be read: restore it from a backup, or move it out of the "
            u"machine folder so that a new one is made (the installation records go with it; "
            u"reinstall the editions), then run again");
    throw failure;
}
[[noreturn]] void store_failed(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    store_failed(file ? std::string(file) : std::string(), db ? sqlite3_extended_errcode(db) : SQLITE_ERROR);
}

}  // namespace

std::optional<key_path> parse_key_path(text_view path) {
    key_path key;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find(u'\\', start);
        if (end == text_view::npos) end = path.size();
        key.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    // A trailing backslash names the same key.
    if (key.size() > 1 && key.back().empty()) key.pop_back();
    for (const auto& name : key)
        if (name.empty()) return std::nullopt;
    for (const auto& root : roots) {
        if (equal_ignoring_case(key[0], root.full) || equal_ignoring_case(key[0], root.short_form)) {
            key[0] = text(root.full);
            return key;
        }
    }
    return std::nullopt;
}

text to_text(const key_path& key) {
    text out;
    for (const auto& name : key) {
        if (!out.empty()) out += u'\\';
        out += name;
    }
    return out;
}

class registry::statement {
public:
    statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) store_failed(db);
    }
    ~statement() { sqlite3_finalize(stmt_); }
    statement& bind(int index, long long value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // Texts are kept as the bytes of to_utf8, so that a name taken from a Linux name
    // that is not UTF-8 comes back unchanged.
    statement& bind(int index, const text& value) {
        const std::string bytes = to_utf8(value);
        sqlite3_bind_text(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        store_failed(sqlite3_db_handle(stmt_));
    }
    long long integer(int column) { return sqlite3_column_int64(stmt_, column); }
    text string(int column) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? from_utf8(
                       std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))))
                 : text();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// One transaction; a change takes the write lock at once, so two writers queue up
// behind the busy timeout instead of failing on a lock upgrade. A read takes no write
// lock: it sees the last commit and never waits for a writer.
class registry::transaction {
public:
    transaction(registry& r, bool writes) : r_(r) {
        // A change outside a run is written to disk by the checkpoint on closing again.
        if (writes && !r_.deferring_) sqlite3_db_config(r_.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        r_.run(writes ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    void commit() {
        r_.run("COMMIT");
        done_ = true;
    }
    ~transaction() {
        if (!done_) sqlite3_exec(r_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    registry& r_;
    bool done_ = false;
};

registry::registry(const std::filesystem::path& file) {
    // SQLite opens its files by path: each is first looked at beneath the machine folder,
    // and one that is a link or a mount is refused before SQLite ever opens it.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path own = file.native() + suffix;
        const int fd = open_own_file(own, O_PATH);
        if (fd >= 0)
            ::close(fd);
        else if (is_crossing(errno))
            refuse_link(own, errno);
    }
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        store_failed(file.string(), SQLITE_CANTOPEN);
    }
    sqlite3_busy_timeout(db_, busy_timeout_ms);
    // The write-ahead log and its index stay when the last user closes the store, so that
    // a later reader finds them there and reads even when the disk is full.
    int keep_log = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep_log);
    try {
        run("PRAGMA synchronous = NORMAL");
        // Only a new store is written to on opening: a reader must never wait for a writer.
        if (!has_tables()) make_tables();
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

bool registry::has_tables() {
    statement s(db_,
                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'key_values')");
    return s.step() && s.integer(0) == 2;
}

void registry::make_tables() {
    // A commit is kept even when the writing process dies right after it; only a power
    // failure could take back the last ones, never leaving the file damaged. The mode
    // is kept in the file.
    run("PRAGMA journal_mode = WAL");
    transaction t(*this, true);
    run("CREATE TABLE IF NOT EXISTS keys("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " parent INTEGER NOT NULL,"  // 0 for a root
        " name TEXT NOT NULL,"
        " folded TEXT NOT NULL,"  // the name as compared
        " UNIQUE(parent, folded))");
    run("CREATE TABLE IF NOT EXISTS key_values("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"  // the order written
        " key INTEGER NOT NULL,"
        " name TEXT NOT NULL,"
        " folded TEXT NOT NULL,"
        " type TEXT NOT NULL,"
        " data TEXT NOT NULL,"
        " UNIQUE(key, folded))");
    t.commit();
}

registry::~registry() { sqlite3_close(db_); }

// What synchronous = NORMAL writes to disk, a new log's header and each checkpoint, waits
// for write_to_disk; a checkpoint now could copy into the store pages not yet on disk.
void registry::defer_writing() {
    deferring_ = true;
    run("PRAGMA synchronous = OFF");
    run("PRAGMA wal_autocheckpoint = 0");
}

void registry::write_to_disk() {
    deferring_ = false;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK) store_failed(db_);
    run("PRAGMA synchronous = NORMAL");
    run("PRAGMA wal_autocheckpoint = 1000");
    // No log open: nothing was committed through it since the store was opened.
    if (log && log->pMethods && log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
        const char* file = sqlite3_db_filename(db_, "main");
        store_failed(file ? std::string(file) : std::string(), SQLITE_IOERR_FSYNC);
    }
    // What was committed is on disk in the log, where every reader finds it: closing need
    // not copy it into the store and write both to disk again. The emulator's next
    // registration, which closes with a checkpoint, does that off the user's way.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void registry::run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) store_failed(db_);
}

std::optional<long long> registry::find_key(const key_path& key, key_path* stored) {
    long long id = 0;
    for (const auto& name : key) {
        statement s(db_, "SELECT id, name FROM keys WHERE parent = ?1 AND folded = ?2");
        s.bind(1, id).bind(2, fold_case(name));
        if (!s.step()) return std::nullopt;
        id = s.integer(0);
        if (stored) stored->push_back(s.string(1));
    }
    return id;
}

long long registry::make_key(const key_path& key) {
    long long id = 0;
    for (const auto& name : key) {
        statement insert(db_, "INSERT OR IGNORE INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)");
        insert.bind(1, id).bind(2, name).bind(3, fold_case(name)).step();
        statement s(db_, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
        s.bind(1, id).bind(2, fold_case(name));
        if (!s.step()) store_failed(db_);
        id = s.integer(0);
    }
    return id;
}

void registry::set_value(const key_path& key, const text& name, const text& data) {
    transaction t(*this, true);
    const long long id = make_key(key);
    statement s(db_,
                "INSERT INTO key_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, 'REG_SZ', ?4)"
                " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    s.bind(1, id).bind(2, name).bind(3, fold_case(name)).bind(4, data).step();
    t.commit();
}

template <class Row, class Read>
std::optional<std::vector<Row>> registry::rows_of_key(const key_path& key, const char* sql, Read read) {
    transaction t(*this, false);
    const auto id = find_key(key);
    if (!id) return std::nullopt;
    std::vector<Row> out;
    statement s(db_, sql);
    s.bind(1, *id);
    while (s.step()) out.push_back(read(s));
    t.commit();
    return out;
}

std::optional<std::vector<registry_value>> registry::values(const key_path& key) {
    return rows_of_key<registry_value>(
        key, "SELECT name, type, data FROM key_values WHERE key = ?1 ORDER BY id", [](statement& s) {
            return registry_value{s.string(0), s.string(1), s.string(2)};
        });
}

std::optional<std::vector<text>> registry::subkeys(const key_path& key) {
    return rows_of_key<text>(key, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded",
                             [](statement& s) { return s.string(0); });
}

std::optional<key_path> registry::stored_path(const key_path& key) {
    transaction t(*this, false);
    key_path out;
    if (!find_key(key, &out)) return std::nullopt;
    t.commit();
    return out;
}

bool registry::delete_key(const key_path& key) {
    transaction t(*this, true);
    const auto id = find_key(key);
    if (!id) return false;
    statement values(db_,
                     "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL"
                     " SELECT keys.id FROM keys JOIN below ON keys.parent = below.id)"
                     " DELETE FROM key_values WHERE key IN (SELECT id FROM below)");
    values.bind(1, *id).step();
    statement keys(db_,
                   "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL"
                   " SELECT keys.id FROM keys JOIN below ON keys.parent = below.id)"
                   " DELETE FROM keys WHERE id IN (SELECT id FROM below)");
    keys.bind(1, *id).step();
    t.commit();
    return true;
}

bool registry::delete_value(const key_path& key, const text& name) {
    transaction t(*this, true);
    const auto id = find_key(key);
    if (!id) return false;
    statement s(db_, "DELETE FROM key_values WHERE key = ?1 AND folded = ?2");
    s.bind(1, *id).bind(2, fold_case(name)).step();
    const bool deleted = sqlite3_changes(db_) > 0;
    t.commit();
    return deleted;
}

}  // namespace quendo::sandbox
