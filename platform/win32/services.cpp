#include "platform/win32/services.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/clock_text.h"
#include "platform/program_to_start.h"
#include "platform/win32/filled_text.h"
#include "platform/win32/links_within.h"
#include "platform/win32/owned.h"
#include "platform/win32/run_lock.h"
#include "platform/win32/automation_objects.h"
#include "platform/win32/class_registration.h"
#include "platform/win32/system_libraries.h"
#include "platform/win32/windows_api.h"
#include "platform/win32/system_errors.h"
#include "platform/win32/process.h"
#include "platform/win32/running_program.h"

namespace quendo::win32 {

namespace {

constexpr text_view settings_root = u"Software\\VB and VBA Program Settings\\";

// An empty name would address the key above: deleting "" would take the settings of
// every program with it.
text settings_key(const text& app) {
    if (app.empty()) raise(error_number::invalid_argument);
    return text(settings_root) + app;
}
text settings_key(const text& app, const text& section) {
    if (section.empty()) raise(error_number::invalid_argument);
    return settings_key(app) + u"\\" + section;
}

bool is_separator(char16_t c) { return c == u'\\' || c == u'/'; }

text with_separator(const text& folder) {
    return folder.empty() || !is_separator(folder.back()) ? folder + u"\\" : folder;
}

bool is_folder(const text& path) {
    const DWORD attributes = GetFileAttributesW(wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// FindFirstFileExW without short names where Windows allows it (7 and later); `flags`
// are dropped on XP, which refuses any.
HANDLE find_first(const text& pattern, WIN32_FIND_DATAW& found, const later_windows_functions& later,
                  DWORD flags = 0) {
    return FindFirstFileExW(wide(pattern), later.basic_find ? FindExInfoBasic : FindExInfoStandard, &found,
                            FindExSearchNameMatch, nullptr, later.basic_find ? flags : 0);
}

// A file or folder as found; nothing for a link, a junction or another reparse point.
std::optional<folder_entry> entry_of(const WIN32_FIND_DATAW& found) {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return std::nullopt;
    const text name = from_wide(found.cFileName);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return folder_entry{name, true, 0, 0};
    const std::uint64_t size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    const std::uint64_t written = (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                  found.ftLastWriteTime.dwLowDateTime;
    return folder_entry{name, false, size, written};
}

// The files and folders of the folder `prefix` (ending in the separator); nothing when
// there is no such folder.
std::optional<std::vector<folder_entry>> contents_of(const text& prefix,
                                                     const later_windows_functions& later) {
    WIN32_FIND_DATAW found;
    const find_handle search(find_first(prefix + u"*", found, later, FIND_FIRST_EX_LARGE_FETCH));
    if (!search) {
        // The error a missing folder or a file gives differs between systems.
        const DWORD error = GetLastError();
        if (!is_folder(prefix)) return std::nullopt;
        raise_system_error(error);
    }
    std::vector<folder_entry> entries;
    do {
        const text name = from_wide(found.cFileName);
        if (name == u"." || name == u"..") continue;
        if (auto entry = entry_of(found)) entries.push_back(std::move(*entry));
    } while (FindNextFileW(search.get(), &found));
    if (GetLastError() != ERROR_NO_MORE_FILES) raise_last_error();
    return entries;
}

// A file read through its handle.
class handle_reading : public file_reading {
public:
    explicit handle_reading(kernel_handle file) : file_(std::move(file)) {}

private:
    std::optional<std::size_t> read_some(char* bytes, std::size_t size) override {
        DWORD read = 0;
        if (!ReadFile(file_.get(), bytes, static_cast<DWORD>(size), &read, nullptr)) return std::nullopt;
        return read;
    }

    kernel_handle file_;
};

// A folder held by its path with the separator: each name is one FindFirstFileExW, which
// compares names without case as the file system does.
class windows_folder : public folder_handle {
public:
    windows_folder(text prefix, const later_windows_functions& later)
        : prefix_(std::move(prefix)), later_(later) {}

    std::optional<folder_entry> find(const text& name) override {
        WIN32_FIND_DATAW found;
        const find_handle search(find_first(prefix_ + name, found, later_));
        if (!search) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
            raise_system_error(error);
        }
        // The search also matches a file's short name ("LONGNA~1.TXT"): that is another file.
        auto entry = entry_of(found);
        if (entry && !equal_ignoring_case(entry->name, name)) return std::nullopt;
        return entry;
    }

    std::unique_ptr<file_reading> open_file(const text& name) override {
        // Shared every way: a running exam program holds its files open.
        kernel_handle file(CreateFileW(wide(prefix_ + name), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file) return nullptr;
        return std::make_unique<handle_reading>(std::move(file));
    }

    // A search gives every entry's kind with its name: `known_file` spares no look.
    std::vector<folder_entry> names(const std::function<bool(const text&)>&) override { return contents(); }

    std::vector<folder_entry> contents() override {
        return contents_of(prefix_, later_).value_or(std::vector<folder_entry>{});
    }

    // By the name the folder holds it under: the handle's paths are then spelt as on disk.
    std::unique_ptr<folder_handle> open_folder(const text& name) override {
        const auto found = find(name);
        if (!found || !found->is_folder) return nullptr;
        return std::make_unique<windows_folder>(prefix_ + found->name + u"\\", later_);
    }

private:
    text prefix_;
    later_windows_functions later_;
};

clock_reading read_local_clock() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// The key with all its values and subkeys: RegDeleteTreeW, or on XP each subkey's tree
// first, then the key.
LSTATUS delete_key_tree(HKEY parent, const wchar_t* key, const later_windows_functions& later) {
    if (later.reg_delete_tree) return later.reg_delete_tree(parent, key);
    registry_key opened;
    LSTATUS status = RegOpenKeyExW(parent, key, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, opened.put());
    if (status != ERROR_SUCCESS) return status;
    for (;;) {
        wchar_t subkey[256];  // the longest key name a registry allows, and its end
        DWORD length = 256;
        status = RegEnumKeyExW(opened.get(), 0, subkey, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS) status = delete_key_tree(opened.get(), subkey, later);
        if (status != ERROR_SUCCESS) return status;
    }
    opened.reset();
    return RegDeleteKeyW(parent, key);
}

}  // namespace

text windows_services::env_entry(long n) {
    const environment_block block(GetEnvironmentStringsW());
    if (!block || n < 1) return {};
    long counted = 0;
    for (const wchar_t* entry = block.get(); *entry; entry += wcslen(entry) + 1) {
        // Entries with an empty name ("=C:=C:\...") hold the per-drive working folders,
        // not variables.
        if (*entry == L'=') continue;
        if (++counted == n) return from_wide(entry);
    }
    return {};
}

text windows_services::env_value(const text& name) {
    return filled_text([&](wchar_t* b, DWORD size) { return GetEnvironmentVariableW(wide(name), b, size); });
}

bool windows_services::path_exists(const text& path) {
    const DWORD attributes = GetFileAttributesW(wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const bool names_folder = !path.empty() && is_separator(path.back());
    return !names_folder || (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

path_state windows_services::examine_path(const text& path) {
    // The levels below the root: after "X:\", or after "\\server\share\".
    std::size_t start = 3;
    if (path.starts_with(u"\\\\")) {
        const auto share = path.find(u'\\', 2);
        start = share == text::npos ? path.size() : path.find(u'\\', share + 1);
        if (start == text::npos) start = path.size();
    }
    while (start < path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == text::npos) end = path.size();
        if (end > start) {
            const DWORD attributes = GetFileAttributesW(wide(path.substr(0, end)));
            if (attributes == INVALID_FILE_ATTRIBUTES) {
                const DWORD error = GetLastError();
                return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? path_state::absent
                                                                                      : path_state::unknown;
            }
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return path_state::linked;
        }
        start = end + 1;
    }
    return path_state::present;
}

write_obstacle windows_services::obstacle_to_writing(const text& path) {
    const DWORD attributes = GetFileAttributesW(wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_ACCESS_DENIED ? write_obstacle::no_access : write_obstacle::none;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return write_obstacle::folder;
    // xcopy /r writes a read-only file over too, once it has cleared the attribute; the look
    // changes nothing, so it opens such a file for reading, which a program that shares
    // nothing refuses all the same. Every other file is opened for writing, as the copy
    // opens it: a running program's file refuses that.
    const DWORD access = attributes & FILE_ATTRIBUTE_READONLY ? GENERIC_READ : GENERIC_WRITE;
    const kernel_handle file(CreateFileW(wide(path), access,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file) return write_obstacle::none;
    switch (GetLastError()) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return write_obstacle::in_use;
        case ERROR_ACCESS_DENIED: return write_obstacle::no_access;
        default: return write_obstacle::none;
    }
}

std::vector<text> windows_services::remove_links_within(const text& folder) {
    return win32::remove_links_within(folder);
}

void windows_services::make_folder(const text& path) {
    if (!CreateDirectoryW(wide(path), nullptr)) raise_last_error();
}

void windows_services::delete_matching(const text& pattern) {
    const auto separator = pattern.find_last_of(u"\\/");
    const text folder = separator == text::npos ? text() : pattern.substr(0, separator + 1);
    WIN32_FIND_DATAW found;
    const find_handle search(FindFirstFileW(wide(pattern), &found));
    if (!search) {
        const DWORD error = GetLastError();
        raise_system_error(error == ERROR_PATH_NOT_FOUND ? error : ERROR_FILE_NOT_FOUND);
    }
    // Every matching file that can be deleted goes; one that cannot (read-only, in use,
    // no rights) is error 75, raised once the others are gone.
    bool matched = false, refused = false;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        matched = true;
        if (!DeleteFileW(wide(folder + from_wide(found.cFileName)))) refused = true;
    } while (FindNextFileW(search.get(), &found));
    if (!matched) raise(error_number::file_not_found);
    if (refused) raise(error_number::path_file_access);
}

namespace {

// A file that begins as every Windows program does ("MZ"); one that cannot be read is
// left for CreateProcessW to judge.
bool has_program_header(const text& program) {
    const kernel_handle file(CreateFileW(wide(program), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return true;
    char header[2] = {};
    DWORD read = 0;
    return !ReadFile(file.get(), header, sizeof header, &read, nullptr) ||
           (read == sizeof header && header[0] == 'M' && header[1] == 'Z');
}

}  // namespace

text windows_services::program_of(const text& command) {
    const text program = program_to_start(command, system_folder());
    if (program.empty()) raise(error_number::file_not_found);
    return program;
}

void windows_services::check_program(const text& command) {
    const text program = program_of(command);
    const DWORD attributes = GetFileAttributesW(wide(program));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Not there, whichever level of its path is missing: as CreateProcessW would say.
        raise_system_error(error == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : error);
    }
    // A folder of the program's name is no program either.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) raise(error_number::file_not_found);
    if (!has_program_header(program)) raise_system_error(ERROR_BAD_EXE_FORMAT);
}

std::unique_ptr<process> windows_services::run_hidden(const text& command) {
    // In the system folder: the interpreter looks for a program in its working folder
    // first, and ours (the distribution folder, often a USB stick or a share) is no
    // place to take one from.
    return start_program(program_of(command), command, system_folder());
}

std::unique_ptr<process> windows_services::run_watched(const text& command, const text& folder,
                                                       std::chrono::seconds stall_bound) {
    return start_watched_program(program_of(command), command, system_folder(), folder, stall_bound);
}

std::optional<std::vector<folder_entry>> windows_services::folder_contents(const text& folder) {
    return contents_of(with_separator(folder), later_);
}

std::unique_ptr<folder_handle> windows_services::open_folder(const text& folder) {
    const text prefix = with_separator(folder);
    if (!is_folder(prefix)) return nullptr;
    return std::make_unique<windows_folder>(prefix, later_);
}

std::unique_ptr<machine_lock> windows_services::run_lock() { return std::make_unique<windows_run_lock>(); }

void windows_services::settings_save(const text& app, const text& section, const text& key,
                                     const text& value) {
    registry_key opened;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, wide(settings_key(app, section)), 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, opened.put(), nullptr);
    if (status == ERROR_SUCCESS)
        status =
            RegSetValueExW(opened.get(), wide(key), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
}

bool windows_services::registered_as_server(const text& class_id, const text& file) {
    const auto server = registered_server(class_id);
    return server && same_file(*server, file);
}

std::optional<settings_pairs> windows_services::settings_read_all(const text& app, const text& section) {
    registry_key opened;
    LSTATUS status =
        RegOpenKeyExW(HKEY_CURRENT_USER, wide(settings_key(app, section)), 0, KEY_QUERY_VALUE, opened.put());
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));

    DWORD longest_name = 0, largest_data = 0;
    status = RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              &longest_name, &largest_data, nullptr, nullptr);
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
    std::vector<wchar_t> name(longest_name + 1);
    std::vector<wchar_t> data(largest_data / sizeof(wchar_t) + 1);

    settings_pairs pairs;
    for (DWORD index = 0;; ++index) {
        DWORD name_length = static_cast<DWORD>(name.size());
        DWORD data_size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = 0;
        status = RegEnumValueW(opened.get(), index, name.data(), &name_length, nullptr, &type,
                               reinterpret_cast<BYTE*>(data.data()), &data_size);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;  // settings are texts
        std::size_t length = data_size / sizeof(wchar_t);
        while (length > 0 && data[length - 1] == L'\0') --length;
        pairs.emplace_back(from_wide(name.data(), name_length), from_wide(data.data(), length));
    }
    if (pairs.empty()) return std::nullopt;
    return pairs;
}

void windows_services::settings_delete(const text& app, const text& section) {
    delete_tree(settings_key(app, section));
}

void windows_services::settings_delete(const text& app) { delete_tree(settings_key(app)); }

void windows_services::delete_tree(const text& key) {
    const LSTATUS status = delete_key_tree(HKEY_CURRENT_USER, wide(key), later_);
    if (status == ERROR_FILE_NOT_FOUND) raise(error_number::invalid_argument);
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
}

void windows_services::settings_delete_key(const text& app, const text& section, const text& key) {
    registry_key opened;
    LSTATUS status =
        RegOpenKeyExW(HKEY_CURRENT_USER, wide(settings_key(app, section)), 0, KEY_SET_VALUE, opened.put());
    if (status == ERROR_SUCCESS) status = RegDeleteValueW(opened.get(), wide(key));
    if (status == ERROR_FILE_NOT_FOUND) raise(error_number::invalid_argument);
    if (status != ERROR_SUCCESS) raise_system_error(static_cast<DWORD>(status));
}

text windows_services::system_folder() { return win32::system_folder(); }

text windows_services::app_folder() { return folder_of_running_executable(); }

text windows_services::date_text() { return quendo::date_text(read_local_clock()); }

text windows_services::time_text() { return quendo::time_text(read_local_clock()); }

std::unique_ptr<shell_object> windows_services::create_shell_object() {
    return std::make_unique<windows_shell>();
}

std::unique_ptr<file_system_object> windows_services::create_file_system_object() {
    return std::make_unique<windows_file_system>();
}

}  // namespace quendo::win32
