// A recording fake of the platform for unit tests: a programmable environment, files
// and folders, the command lines started with scripted exit codes, a settings store,
// shortcuts, and a run-time error that can be injected into any operation.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <optional>
#include <set>
#include <vector>

#include "platform/forms.h"
#include "platform/headless/blocking_front_end.h"
#include "platform/services.h"

namespace quendo::testing {

struct saved_shortcut {
    text link, target, icon;
    std::optional<int> window_style;
};

struct setting {
    text app, section, key, value;
};

class recording_platform : public services {
public:
    recording_platform();

    // --- what a test sets up
    std::vector<text> environment;  // NAME=value entries, in order
    std::set<text> folders;         // Windows paths, no trailing backslash; drive roots always exist
    std::set<text> files;
    std::set<text> read_only_files;
    std::map<text, std::uint64_t> file_sizes;  // by path as in `files`; 0 when not given
    std::map<text, std::uint64_t> file_times;  // time last written, likewise
    std::map<text, std::string> file_bytes;    // what a file holds, likewise; empty when not given
    // Folders or files (also in `folders` or `files`) that are symbolic links or junctions.
    std::set<text> links;
    // Links (in `links`) that remove_links_within cannot remove.
    std::set<text> stuck_links;
    // Files (also in `files`) that another program holds open without sharing, and files
    // this account may not write: what obstacle_to_writing tells of them.
    std::set<text> files_in_use;
    std::set<text> files_without_access;
    // Folders whose entries cannot be looked at: no right to search them.
    std::set<text> unsearchable_folders;
    // Puts `folder` ("D:\\a\\b") and every folder above it in `folders`.
    void add_folders(const text& folder);
    text system_folder_path = u"C:\\WINDOWS\\system32";
    // Exit code of each started command in turn. Once they are used up, an xcopy plays
    // its copy of the whole tree (an existing name keeps its case) and ends as xcopy
    // does: 4 when the source is no folder, 1 when it holds no file, else 0; any other
    // command ends with 0.
    std::deque<int> exit_codes;
    // The files registered as in-process servers, for whatever class is asked (as the
    // sandbox machine's regsvr32 records them). A "<system folder>\regsvr32.exe <file> /s" that ends with 0
    // while the file is there adds it.
    std::set<text> registered_servers;
    // How many of the next programs started by run_watched make no progress: the platform
    // gives each up (recorded as "give_up <command>") once it is waited for.
    int watched_programs_stalling = 0;
    // Runs when a command is started (before run_hidden returns), e.g. to play its effect.
    std::function<void(const text& command)> on_run;
    // Runs when a started command is first waited for, e.g. to play an effect that
    // only the command's end brings. Waits are recorded as "wait <command>".
    std::function<void(const text& command)> on_wait;
    // While set, another utility holds the machine-wide run lock. A wait without bound
    // runs it (it plays that utility's run to its end) and then takes the lock; a bounded
    // wait gives up. Recorded as "run_lock wait", "run_lock take", "run_lock release".
    std::function<void()> run_lock_holder;
    text distribution_folder = u"Z:\\dist";
    text date = u"2026-12-13";
    text time = u"08:45:30";
    text desktop = u"C:\\Documents and Settings\\setup\\桌面";
    // The shell's all-users Programs folder; an XP's by default.
    text common_programs = u"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序";
    text all_users_desktop = u"C:\\Documents and Settings\\All Users\\桌面";
    // The `nth` call (from 1) of `operation` and every later one fails with `number`.
    void fail(const text& operation, int number, int nth = 1);

    // --- what the platform recorded
    std::vector<text> calls;        // "operation argument" for every operation, in order
    std::vector<text> commands;     // command lines started
    std::vector<setting> settings;  // the store, in the order written
    std::vector<saved_shortcut> shortcuts;
    int shell_objects_created = 0;
    int file_system_objects_created = 0;
    std::vector<text> calls_of(const text& operation) const;

    // services
    text env_entry(long n) override;
    text env_value(const text& name) override;
    bool path_exists(const text& path) override;
    path_state examine_path(const text& path) override;
    write_obstacle obstacle_to_writing(const text& path) override;
    void make_folder(const text& path) override;
    void delete_matching(const text& pattern) override;
    std::optional<std::vector<folder_entry>> folder_contents(const text& folder) override;
    std::unique_ptr<folder_handle> open_folder(const text& folder) override;
    std::vector<text> remove_links_within(const text& folder) override;
    void check_program(const text& command) override;
    std::unique_ptr<process> run_hidden(const text& command) override;
    std::unique_ptr<process> run_watched(const text& command, const text& folder,
                                         std::chrono::seconds stall_bound) override;
    bool registered_as_server(const text& class_id, const text& file) override;
    std::unique_ptr<machine_lock> run_lock() override;
    void settings_save(const text& app, const text& section, const text& key, const text& value) override;
    std::optional<settings_pairs> settings_read_all(const text& app, const text& section) override;
    void settings_delete(const text& app, const text& section) override;
    void settings_delete(const text& app) override;
    void settings_delete_key(const text& app, const text& section, const text& key) override;
    text app_folder() override;
    text system_folder() override;
    text date_text() override;
    text time_text() override;
    std::unique_ptr<shell_object> create_shell_object() override;
    std::unique_ptr<file_system_object> create_file_system_object() override;

    // Used by the fake's automation objects.
    void record(const text& operation, const text& argument);
    // Records the reading of a value without argument, and gives the value.
    text recorded_value(const text& operation, const text& value) {
        record(operation, {});
        return value;
    }
    bool has(const std::set<text>& entries, const text& path) const;
    void erase(std::set<text>& entries, const text& path);

private:
    int copy_tree(const text& source, const text& target);

    struct injected {
        int number;
        int nth;
        int calls = 0;
    };
    std::map<text, injected> failures_;
};

// The blocking front end that also counts refreshes, tells each message as it is shown,
// and can hold back the paint.
class headless_screen : public blocking_front_end {
public:
    int refreshes = 0;
    std::function<void(const text& message)> on_message;

    // While set, the screen is painted only when the test calls paint(); else at once.
    bool paints_on_request = false;

    void refresh(forms&) override { ++refreshes; }
    void show_message(const text& message) override;
    void when_painted(std::function<void()> painted) override;
    // Paints the screen: what waited for the paint runs.
    void paint();

private:
    std::function<void()> painted_;
};

}  // namespace quendo::testing
