// The operations the logic asks of Windows, under the names the forms call them by.
// Every failing operation throws run_time_error. Nothing above platform/ includes an
// OS header: the sandbox machine (Linux) and the Win32 binding implement this.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/run_time_error.h"
#include "platform/text.h"

namespace quendo {

// A program started by run_hidden. Destroying the handle neither waits for the
// program nor stops it: it runs on, and outlives the utility.
class process {
public:
    virtual ~process() = default;
    // The exit code once the program has ended within `timeout`, else nothing.
    virtual std::optional<int> wait_for(std::chrono::milliseconds timeout) = 0;
    // Blocks until the program ends; its exit code.
    virtual int wait() = 0;
    // The operating system's handle that is signalled when the program ends, for a front
    // end to watch in its event loop (a pidfd on Linux, the process handle on Windows).
    // Nothing where the binding has none, or once the end has been seen; then wait_for
    // and wait tell.
    virtual std::optional<std::intptr_t> native_wait_handle() const { return std::nullopt; }
    // Whether the binding ended the program, and every program it started, because it
    // made no progress for the bound it was started with (run_watched); its exit code
    // then tells nothing of its own.
    virtual bool given_up() const { return false; }
};

// The machine-wide lock of installation and removal runs: one run at a time on the
// machine, whichever utility runs it. Made free; a run releases it when its work is
// done, before its outcome is shown. Destroying a held lock releases it too (so does
// the end of the process): the path of a run that raised, which has its error to show.
class machine_lock {
public:
    virtual ~machine_lock() = default;
    // Takes the lock when it is free or comes free within `timeout`; whether it is held.
    virtual bool take_within(std::chrono::milliseconds timeout) = 0;
    // Blocks until the lock is taken.
    virtual void take() = 0;
    // Lets the lock go when it is held; nothing when it is not. Run-time error 75 naming
    // the file when what the run recorded could not be written to disk: the run's
    // outcome is then that error, though the lock is let go all the same.
    virtual void release() = 0;
};

// The Windows Script Host shell object, created by the ProgID "Wscript.shell".
class shell_object {
public:
    virtual ~shell_object() = default;
    // SpecialFolders("Desktop"): the user's desktop, without a trailing backslash.
    virtual text desktop_folder() = 0;
    // SpecialFolders("AllUsersPrograms"): the Programs folder of the all-users Start
    // menu, without a trailing backslash; empty when the shell knows none.
    virtual text common_programs_folder() = 0;
    // SpecialFolders("AllUsersDesktop"): the desktop every account of the PC shows,
    // without a trailing backslash.
    virtual text all_users_desktop_folder() = 0;
    // CreateShortcut(link); IconLocation = icon; TargetPath = target; WindowStyle where
    // given; Save (replaces a shortcut of the same name).
    virtual void save_shortcut(const text& link, const text& target, const text& icon,
                               std::optional<int> window_style) = 0;
    // CreateShortcut(link).TargetPath, without saving: where the shortcut points, as the
    // shell reads it; empty when the link file names no target or is none.
    virtual text shortcut_target(const text& link) = 0;
};

// The Scripting runtime's FileSystemObject.
class file_system_object {
public:
    virtual ~file_system_object() = default;
    virtual bool FileExists(const text& path) = 0;
    // Fails when the file is missing (53) or cannot be deleted; a read-only file is
    // deleted only with force (else 70).
    virtual void DeleteFile(const text& path, bool force) = 0;
};

// One entry of a folder: a file with its size in bytes and the time it was last
// written (100 ns units since 1601, as Windows counts), or a folder.
struct folder_entry {
    text name;
    bool is_folder = false;
    std::uint64_t size = 0;
    std::uint64_t written = 0;
};

// A file opened for reading its bytes from the start, one run after another.
class file_reading {
public:
    virtual ~file_reading() = default;
    // The next bytes of the file into `bytes`, up to `size`: fewer only at its end, none
    // past it; nothing when they cannot be read.
    std::optional<std::size_t> read(char* bytes, std::size_t size) {
        std::size_t got = 0;
        while (got < size) {
            const auto some = read_some(bytes + got, size - got);
            if (!some) return std::nullopt;
            if (*some == 0) break;
            got += *some;
        }
        return got;
    }

protected:
    // Some of the next bytes, as many as the system gives at once: none only at the end;
    // nothing when they cannot be read.
    virtual std::optional<std::size_t> read_some(char* bytes, std::size_t size) = 0;
};

// A folder held open, in which names are looked up one at a time: one look per name
// where the name is there as written.
class folder_handle {
public:
    virtual ~folder_handle() = default;
    // The file or folder `name` directly in the folder, the name compared as Windows
    // compares names: the entry of that very name, else the first in name order whose
    // name differs from it only in letter case; nothing when there is none. Links are
    // not followed or found. The entry carries the name as the folder holds it.
    virtual std::optional<folder_entry> find(const text& name) = 0;
    // The file find(name) finds, opened from this folder (no second look from the drive
    // down) for reading it from start to end; nothing when find finds no file there or
    // it cannot be opened. Opened as find looks: on the sandbox machine's own drive no
    // link or mount is opened through.
    virtual std::unique_ptr<file_reading> open_file(const text& name) = 0;
    // The files and folders directly in the folder, as services::folder_contents lists
    // them but without sizes and times, and with one look fewer: an entry that the
    // listing itself shows as a plain file and whose name `known_file` accepts is given as
    // a file without a look of its own (on the sandbox machine's drive C: it may then be
    // a mount's file, which a look would not list).
    virtual std::vector<folder_entry> names(const std::function<bool(const text&)>& known_file) = 0;
    // The files and folders directly in the folder with their sizes and times, as
    // services::folder_contents lists them.
    virtual std::vector<folder_entry> contents() = 0;
    // The folder find(name) finds, held open from this one (no second look from the drive
    // down, so a walk costs one open a folder); null where find finds no folder or it
    // cannot be opened. Opened as find looks: on the sandbox machine's own drive no link or
    // mount is opened through.
    virtual std::unique_ptr<folder_handle> open_folder(const text& name) = 0;
};

// What can be told of a path, looked at level by level from its drive down.
enum class path_state {
    absent,   // a level is not there
    present,  // every level is there, and none of them is a link
    linked,   // a level is a symbolic link, a junction or another reparse point
    unknown,  // a level cannot be looked at (no right to search the folder above it, ...)
};

// What keeps a copy from writing a file over, as the utility tells by looking at it.
enum class write_obstacle {
    none,       // nothing it can see: the file is not there, or it can be written
    folder,     // a folder has the file's name
    no_access,  // the file is there, and this account may not write it
    in_use,     // another program holds it open without sharing it for writing
};

// The (key, value) pairs of one settings section, numbered from 0.
using settings_pairs = std::vector<std::pair<text, text>>;

class services {
public:
    virtual ~services() = default;

    // Environment
    // The n-th entry (from 1) as NAME=value, in the environment's own order; past the
    // last entry an empty text.
    virtual text env_entry(long n) = 0;
    // The variable's value; empty when it is not set.
    virtual text env_value(const text& name) = 0;

    // File system
    // A file or folder of that name; a trailing backslash names the folder; a relative
    // path is taken from the working folder.
    virtual bool path_exists(const text& path) = 0;
    // What each level of an absolute path is, from the drive down, stopping at the first
    // level that is missing, a link, or cannot be looked at. "Cannot tell" is never
    // "absent": only a level that is known not to be there is.
    virtual path_state examine_path(const text& path) = 0;
    // Makes one folder whose parent exists (trailing backslash allowed).
    virtual void make_folder(const text& path) = 0;
    // Deletes every file of one folder matching the last component (`*` = any run of
    // characters, `?` one); fails when none matches (53), and with 75 after deleting the
    // others when a matching file cannot be deleted (read-only, in use).
    virtual void delete_matching(const text& pattern) = 0;
    // The files and folders directly in `folder` (trailing backslash allowed), in no set
    // order; nothing when there is no such folder. Links are not followed or listed.
    virtual std::optional<std::vector<folder_entry>> folder_contents(const text& folder) = 0;
    // `folder` (trailing backslash allowed) held open for looking up its entries by name;
    // nothing when there is no such folder.
    virtual std::unique_ptr<folder_handle> open_folder(const text& folder) = 0;
    // What keeps `path` from being written over as the copy writes it (a read-only file
    // too: the copy replaces it), looked at without following a link at its last level
    // and without changing anything: the file is opened as a copy opens it, and closed.
    virtual write_obstacle obstacle_to_writing(const text& path) = 0;
    // Removes every symbolic link, junction and other reparse point inside `folder`
    // (trailing backslash allowed), the link itself and never what it points to, looking
    // through every folder beneath that is no link: the interpreter's "rd /s" may follow
    // links. What it could not remove or look into, by full path; `folder` itself when it
    // is a link. Nothing when there is no such folder.
    virtual std::vector<text> remove_links_within(const text& folder) = 0;

    // Processes
    // Fails as run_hidden would when the program at the head of the command line is not
    // there (53); starts nothing.
    virtual void check_program(const text& command) = 0;
    // Starts the program at the head of the command line, hidden, with the rest as its
    // arguments, and returns at once. Fails only when it cannot be started.
    virtual std::unique_ptr<process> run_hidden(const text& command) = 0;

    // Starts the program as run_hidden does and watches it make progress in `folder` (there
    // before it starts): when nothing in the folder or below it is made, written or grows
    // for `stall_bound`, the program and every program it started are ended, and the
    // handle's given_up() says so. Links in the folder are not followed.
    virtual std::unique_ptr<process> run_watched(const text& command, const text& folder,
                                                 std::chrono::seconds stall_bound) = 0;

    // Whether the registry names `file` as the in-process server of the COM class
    // `class_id` ("{...}"): the file regsvr32 registered for it; names compared as
    // Windows compares them. A file that registers nothing, or whose registration
    // failed, is not.
    virtual bool registered_as_server(const text& class_id, const text& file) = 0;

    // The machine-wide lock of installation and removal runs, not taken yet.
    virtual std::unique_ptr<machine_lock> run_lock() = 0;

    // Settings store (per user)
    virtual void settings_save(const text& app, const text& section, const text& key, const text& value) = 0;
    // Nothing at all when the section does not exist.
    virtual std::optional<settings_pairs> settings_read_all(const text& app, const text& section) = 0;
    // Fails when the section (or the application) does not exist.
    virtual void settings_delete(const text& app, const text& section) = 0;
    virtual void settings_delete(const text& app) = 0;
    // Removes one value of a section; fails when it does not exist.
    virtual void settings_delete_key(const text& app, const text& section, const text& key) = 0;

    // Program folder and clock
    // The folder of the utility's own executable, without a trailing backslash.
    virtual text app_folder() = 0;
    // The system's own system folder, without a trailing backslash (what Windows
    // answers, not what the environment says).
    virtual text system_folder() = 0;
    virtual text date_text() = 0;  // yyyy-mm-dd
    virtual text time_text() = 0;  // hh:mm:ss

    // Automation objects; creating one fails with 429 when the component is missing.
    virtual std::unique_ptr<shell_object> create_shell_object() = 0;
    virtual std::unique_ptr<file_system_object> create_file_system_object() = 0;
};

}  // namespace quendo
