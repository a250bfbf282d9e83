/*
 * A recording fake of the platform for tests. Most operations append a call string to `calls`, may
 * throw a run-time error scheduled with `fail`, and answer from the platform's sets of folders,
 * files, links, shortcuts and settings, with paths compared ignoring case and trailing
 * backslashes. The processes, run locks, shell and file-system objects and folder handles it hands
 * out keep a reference to the platform and read or change its sets directly, so the platform must
 * outlive them. `run_hidden` also acts out what an xcopy or a silent regsvr32 command line would
 * leave behind.
 */
#include "tests/fake/recording_platform.h"

#include <algorithm>
#include <utility>

#include "platform/wildcard.h"

namespace quendo::testing {

namespace {

// Stops at two characters, so "C:\\" becomes the drive "C:" rather than "C:" losing its colon, and
// "C:\\Program Files\\" becomes "C:\\Program Files".
text without_trailing_backslash(text path) {
    while (path.size() > 2 && path.back() == u'\\') path.pop_back();
    return path;
}

// Everything before the last backslash: "C:\\WINDOWS" gives "C:", and a name with no backslash
// gives empty text.
text parent_of(const text& path) {
    const auto cut = path.rfind(u'\\');
    return cut == text::npos ? text() : path.substr(0, cut);
}

// `has` counts such a drive as a folder that is always there.
bool is_drive_root(const text& path) { return path.size() == 2 && path[1] == u':'; }

// The source and target of an xcopy command line as the utility composes it: its last
// two quoted paths. Nothing for any other command.
std::optional<std::pair<text, text>> xcopy_paths(const text& command) {
    // The search for the command name runs on the folded copy, so "xcopy" and "Xcopy.exe" both
    // qualify; the quoted paths are cut from the unfolded line and keep their case. An unmatched
    // quote ends the scan.
    const text folded = fold_case(command);
    if (folded.find(u"XCOPY ") == text::npos && folded.find(u"XCOPY.EXE ") == text::npos) return std::nullopt;
    std::vector<text> quoted;
    for (auto open = command.find(u'"'); open != text::npos;) {
        const auto close = command.find(u'"', open + 1);
        if (close == text::npos) break;
        quoted.push_back(command.substr(open + 1, close - open - 1));
        open = command.find(u'"', close + 1);
    }
    // With fewer than two quoted paths, `run_hidden` copies nothing and keeps exit code 0.
    if (quoted.size() < 2) return std::nullopt;
    return std::pair{quoted[quoted.size() - 2], quoted.back()};
}

// As both bindings do: an empty application or section names the key above the one meant.
void refuse_empty(const text& name) {
    if (name.empty()) raise(error_number::invalid_argument);
}

class fake_process : public process {
public:
    fake_process(recording_platform& os, text command, int exit_code)
        : os_(os), command_(std::move(command)), exit_code_(exit_code) {}
    // The timeout is ignored: the fake ends at once, so the result always holds a code.
    std::optional<int> wait_for(std::chrono::milliseconds) override { return wait(); }
    int wait() override {
        // Every wait is recorded, but only the first acts: a stalling process records give_up and
        // exits with 1, any other runs the `on_wait` hook; later waits just return the same code.
        os_.record(u"wait", command_);
        if (!ended_ && stalls) {
            os_.record(u"give_up", command_);
            exit_code_ = 1;  // as TerminateJobObject's code
        } else if (!ended_ && os_.on_wait) {
            os_.on_wait(command_);
        }
        ended_ = true;
        return exit_code_;
    }
    // True only for a stalling process after its first wait.
    bool given_up() const override { return stalls && ended_; }

    // Given up once waited for, before it has done anything more.
    bool stalls = false;

private:
    recording_platform& os_;
    text command_;
    int exit_code_;
    bool ended_ = false;
};

class fake_run_lock : public machine_lock {
public:
    explicit fake_run_lock(recording_platform& os) : os_(os) {}
    // Records a release only while held, so a lock already released is not recorded twice.
    ~fake_run_lock() override {
        if (held_) os_.calls.push_back(u"run_lock release");  // a release never fails
    }
    void release() override {
        // The exchange makes a second release a no-op.
        if (std::exchange(held_, false)) os_.calls.push_back(u"run_lock release");
    }
    bool take_within(std::chrono::milliseconds) override {
        // While a holder is set, the timed take gives up at once without running the holder.
        if (os_.run_lock_holder) {
            os_.record(u"run_lock", u"wait");
            return false;
        }
        return take_free();
    }
    void take() override {
        // The holder callback runs once and is cleared before it runs, so a later take finds the
        // lock free.
        if (os_.run_lock_holder) {
            os_.record(u"run_lock", u"wait");
            std::exchange(os_.run_lock_holder, nullptr)();
        }
        take_free();
    }

private:
    bool take_free() {
        // The record comes first, so a scheduled failure throws before `held_` is set and the
        // destructor then records no release.
        os_.record(u"run_lock", u"take");
        held_ = true;
        return true;
    }

    recording_platform& os_;
    bool held_ = false;
};

class fake_shell : public shell_object {
public:
    explicit fake_shell(recording_platform& os) : os_(os) {}
    text desktop_folder() override { return os_.recorded_value(u"desktop_folder", os_.desktop); }
    text common_programs_folder() override {
        return os_.recorded_value(u"common_programs_folder", os_.common_programs);
    }
    text all_users_desktop_folder() override {
        return os_.recorded_value(u"all_users_desktop_folder", os_.all_users_desktop);
    }
    void save_shortcut(const text& link, const text& target, const text& icon,
                       std::optional<int> window_style) override {
        // Recorded first, so a scheduled failure leaves the shortcuts unchanged; the link's folder
        // must exist.
        os_.record(u"save_shortcut", link);
        if (!os_.has(os_.folders, parent_of(link))) raise(error_number::path_not_found);
        // Saving again under the same link, in any case, replaces the earlier shortcut.
        std::erase_if(os_.shortcuts, [&](const auto& s) { return equal_ignoring_case(s.link, link); });
        os_.shortcuts.push_back({link, target, icon, window_style});
        os_.files.insert(link);
    }
    // A link file that is no saved shortcut names no target.
    text shortcut_target(const text& link) override {
        os_.record(u"shortcut_target", link);
        const auto saved = std::find_if(os_.shortcuts.begin(), os_.shortcuts.end(),
                                        [&](const auto& s) { return equal_ignoring_case(s.link, link); });
        // Also empty once the link file has been deleted from `files` since it was saved.
        return saved == os_.shortcuts.end() || !os_.has(os_.files, link) ? text() : saved->target;
    }

private:
    recording_platform& os_;
};

class fake_file_system : public file_system_object {
public:
    explicit fake_file_system(recording_platform& os) : os_(os) {}
    bool FileExists(const text& path) override {
        os_.record(u"FileExists", path);
        return os_.has(os_.files, path);
    }
    void DeleteFile(const text& path, bool force) override {
        os_.record(u"DeleteFile", path);
        // A missing file fails first; a read-only file is refused only without `force`.
        if (!os_.has(os_.files, path)) raise(error_number::file_not_found);
        if (!force && os_.has(os_.read_only_files, path)) raise(error_number::permission_denied);
        os_.erase(os_.files, path);
        // The shortcut record goes with its file, so `shortcut_target` then returns empty text.
        std::erase_if(os_.shortcuts, [&](const auto& s) { return equal_ignoring_case(s.link, path); });
    }

private:
    recording_platform& os_;
};

// A line whose head names no program: the only program the fake cannot find.
void check_names_a_program(const text& command) {
    // An empty line, or one starting with a space, fails as file_not_found.
    if (command.empty() || command.front() == u' ') raise(error_number::file_not_found);
}

}  // namespace

void headless_screen::show_message(const text& message) {
    // The base class shows the message before the test's hook sees it.
    blocking_front_end::show_message(message);
    if (on_message) on_message(message);
}

void headless_screen::when_painted(std::function<void()> painted) {
    // With `paints_on_request`, the callback waits for `paint`; a second call before then replaces
    // the one waiting.
    if (paints_on_request)
        painted_ = std::move(painted);
    else
        painted();
}

void headless_screen::paint() {
    // The callback is cleared before it runs, so it may register another through `when_painted`.
    if (painted_) std::exchange(painted_, nullptr)();
}

recording_platform::recording_platform() {
    // A default machine: the environment variables and folders a setup run would usually meet,
    // with `desktop` among the folders.
    environment = {
        u"ALLUSERSPROFILE=C:\\Documents and Settings\\All Users",
        u"CommonProgramFiles=C:\\Program Files\\Common Files",
        u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe",
        u"ProgramFiles=C:\\Program Files",
        u"SystemRoot=C:\\WINDOWS",
        u"USERPROFILE=C:\\Documents and Settings\\setup",
    };
    folders = {u"C:\\WINDOWS",
               u"C:\\WINDOWS\\system32",
               u"C:\\Program Files",
               u"C:\\Documents and Settings",
               u"C:\\Documents and Settings\\setup",
               desktop,
               u"Z:\\dist"};
}

void recording_platform::fail(const text& operation, int number, int nth) {
    // Replaces any earlier schedule for the operation.
    failures_[operation] = {number, nth};
}

void recording_platform::record(const text& operation, const text& argument) {
    // The call is logged before the failure check, so a failing call still appears in `calls`.
    calls.push_back(argument.empty() ? operation : operation + u" " + argument);
    const auto it = failures_.find(operation);
    // Once the count reaches `nth`, that call and every later one throws: after
    // fail(u"make_folder", 75, 2), the first make_folder passes and the second and later ones
    // fail.
    if (it != failures_.end() && ++it->second.calls >= it->second.nth)
        throw run_time_error(it->second.number, error_description(it->second.number));
}

std::vector<text> recording_platform::calls_of(const text& operation) const {
    std::vector<text> result;
    for (const auto& c : calls)
        if (c == operation || c.starts_with(operation + u" ")) result.push_back(c);
    return result;
}

bool recording_platform::has(const std::set<text>& entries, const text& path) const {
    const text wanted = without_trailing_backslash(path);
    // Drive roots count as present only when the set asked about is `folders`, told apart by
    // address.
    if (&entries == &folders && is_drive_root(wanted)) return true;
    return std::any_of(entries.begin(), entries.end(),
                       [&](const text& e) { return equal_ignoring_case(e, wanted); });
}

void recording_platform::erase(std::set<text>& entries, const text& path) {
    const text wanted = without_trailing_backslash(path);
    // Removes every spelling of the path, ignoring case.
    std::erase_if(entries, [&](const text& e) { return equal_ignoring_case(e, wanted); });
}

text recording_platform::env_entry(long n) {
    record(u"env_entry", decimal(n));
    // One-based: 0, negative numbers and numbers past the last entry give empty text.
    return n >= 1 && static_cast<std::size_t>(n) <= environment.size()
               ? environment[static_cast<std::size_t>(n - 1)]
               : text();
}

text recording_platform::env_value(const text& name) {
    record(u"env_value", name);
    for (const auto& entry : environment) {
        // The search for '=' starts at 1, so an entry beginning with '=' keeps it as part of its
        // name. The first matching entry wins; a missing name gives empty text, like an empty
        // value.
        const auto equals = entry.find(u'=', 1);
        if (equals != text::npos && equal_ignoring_case(entry.substr(0, equals), name))
            return entry.substr(equals + 1);
    }
    return {};
}

bool recording_platform::path_exists(const text& path) {
    record(u"path_exists", path);
    // Anything directly inside an unsearchable folder is reported as absent.
    if (has(unsearchable_folders, parent_of(without_trailing_backslash(path)))) return false;
    // A trailing backslash names the folder.
    return has(folders, path) || (!path.ends_with(u'\\') && has(files, path));
}

path_state recording_platform::examine_path(const text& path) {
    record(u"examine_path", path);
    const text wanted = without_trailing_backslash(path);
    // Walks each level below the drive: for "C:\\a\\b" it checks "C:\\a", then "C:\\a\\b". At each
    // level an unsearchable parent is tested before a link, and the first level that hits decides.
    for (auto end = wanted.find(u'\\'); end != text::npos && end < wanted.size();
         end = wanted.find(u'\\', end + 1)) {
        const text level = wanted.substr(0, wanted.find(u'\\', end + 1));
        if (has(unsearchable_folders, parent_of(level))) return path_state::unknown;
        if (has(links, level)) return path_state::linked;
    }
    // Tests set up a folder without its parents at times: the path itself answers.
    return has(folders, wanted) || has(files, wanted) ? path_state::present : path_state::absent;
}

// A link goes with what is seen through it; what it points to stays where it lies.
std::vector<text> recording_platform::remove_links_within(const text& folder) {
    record(u"remove_links_within", folder);
    // The added backslash restricts removal to links strictly below the folder; a link at the
    // folder itself stays.
    const text within = without_trailing_backslash(folder) + u"\\";
    const auto inside = [&](const text& path, const text& above) {
        return path.size() > above.size() && equal_ignoring_case(path.substr(0, above.size()), above);
    };
    std::vector<text> left;
    // Iterates over a copy because the loop erases from `links`.
    for (const text& link : std::set<text>(links)) {
        if (!inside(link, within)) continue;
        // A stuck link stays, with everything under it, and is returned to the caller.
        if (has(stuck_links, link)) {
            left.push_back(link);
            continue;
        }
        // Everything seen through the link goes from all three sets, but not the entries at its
        // target's own path.
        for (auto* entries : {&folders, &files, &links}) {
            erase(*entries, link);
            std::erase_if(*entries, [&](const text& e) { return inside(e, link + u"\\"); });
        }
    }
    return left;
}

void recording_platform::make_folder(const text& path) {
    record(u"make_folder", path);
    const text folder = without_trailing_backslash(path);
    // Checked in this order: an existing folder or file fails as path_file_access before a missing
    // parent fails as path_not_found, so only one level is made.
    if (has(folders, folder) || has(files, folder)) raise(error_number::path_file_access);
    if (!has(folders, parent_of(folder))) raise(error_number::path_not_found);
    folders.insert(folder);
}

void recording_platform::delete_matching(const text& pattern) {
    record(u"delete_matching", pattern);
    const text folder = parent_of(pattern);
    if (!has(folders, folder)) raise(error_number::path_not_found);
    // The last component is the wildcard, matched only against files directly inside the folder;
    // folders are never matched.
    const text name_pattern = pattern.substr(folder.size() + 1);
    std::vector<text> matching;
    for (const auto& f : files)
        if (equal_ignoring_case(parent_of(f), folder) &&
            matches_wildcard(f.substr(folder.size() + 1), name_pattern))
            matching.push_back(f);
    // With no match nothing is deleted and file_not_found is raised.
    if (matching.empty()) raise(error_number::file_not_found);
    // A read-only file stays; the others go all the same.
    bool refused = false;
    // For "C:\\x\\*.tmp" with a.tmp and a read-only b.tmp, a.tmp goes, b.tmp stays, then
    // path_file_access is raised.
    for (const auto& f : matching) {
        if (has(read_only_files, f))
            refused = true;
        else
            erase(files, f);
    }
    // Drops every shortcut whose link file is gone, wherever it lies.
    std::erase_if(shortcuts, [&](const auto& s) { return !has(files, s.link); });
    if (refused) raise(error_number::path_file_access);
}

write_obstacle recording_platform::obstacle_to_writing(const text& path) {
    record(u"obstacle_to_writing", path);
    // Checked in this order: a folder, then a missing file (nothing in the way), then no access
    // before in use.
    if (has(folders, path)) return write_obstacle::folder;
    if (!has(files, path)) return write_obstacle::none;
    if (has(files_without_access, path)) return write_obstacle::no_access;
    return has(files_in_use, path) ? write_obstacle::in_use : write_obstacle::none;
}

std::optional<std::vector<folder_entry>> recording_platform::folder_contents(const text& folder) {
    record(u"folder_contents", folder);
    const text wanted = without_trailing_backslash(folder);
    // Nothing only when the folder is missing; an empty folder gives an empty list.
    if (!has(folders, wanted)) return std::nullopt;
    std::vector<folder_entry> entries;
    // Subfolders come first, then files, each in the set's order, named relative to the folder;
    // folder entries have no size and no time.
    for (const auto& f : folders)
        if (equal_ignoring_case(parent_of(f), wanted))
            entries.push_back({f.substr(wanted.size() + 1), true, 0});
    for (const auto& f : files)
        if (equal_ignoring_case(parent_of(f), wanted)) {
            const auto size = file_sizes.find(f);
            const auto written = file_times.find(f);
            entries.push_back({f.substr(wanted.size() + 1), false,
                               size == file_sizes.end() ? 0 : size->second,
                               written == file_times.end() ? 0 : written->second});
        }
    return entries;
}

namespace {

// A fake file's bytes, read from the start.
class bytes_reading : public file_reading {
public:
    explicit bytes_reading(std::string bytes) : bytes_(std::move(bytes)) {}

private:
    std::optional<std::size_t> read_some(char* bytes, std::size_t size) override {
        // `copy` takes no more than what is left, so past the end each read returns 0 and never
        // nothing.
        const std::size_t got = bytes_.copy(bytes, size, at_);
        at_ += got;
        return got;
    }

    std::string bytes_;
    std::size_t at_ = 0;
};

// A folder of the fake machine: the entries are looked up in the platform's sets as the
// find is made, so that a change after the open shows, as on a real folder.
class fake_folder : public folder_handle {
public:
    fake_folder(recording_platform& os, text folder) : os_(os), folder_(std::move(folder)) {}

    std::optional<folder_entry> find(const text& name) override {
        std::optional<folder_entry> found;
        auto consider = [&](const text& path, bool is_folder) {
            // Entries that are links are passed over; names are matched ignoring case.
            if (!equal_ignoring_case(parent_of(path), folder_) || os_.has(os_.links, path)) return;
            const text entry_name = path.substr(folder_.size() + 1);
            if (!equal_ignoring_case(entry_name, name)) return;
            // The very name first, else the first in name order.
            if (found && (found->name == name || (entry_name != name && found->name < entry_name))) return;
            const auto size = os_.file_sizes.find(path);
            const auto written = os_.file_times.find(path);
            found = folder_entry{entry_name, is_folder,
                                 is_folder || size == os_.file_sizes.end() ? 0 : size->second,
                                 is_folder || written == os_.file_times.end() ? 0 : written->second};
        };
        for (const auto& f : os_.folders) consider(f, true);
        for (const auto& f : os_.files) consider(f, false);
        return found;
    }

    std::unique_ptr<file_reading> open_file(const text& name) override {
        const auto found = find(name);
        // Nothing for a missing name or a folder.
        if (!found || found->is_folder) return nullptr;
        // The file by its path as the platform holds it: the folder may have been opened
        // in another case.
        for (const auto& path : os_.files) {
            if (!equal_ignoring_case(parent_of(path), folder_) ||
                path.substr(folder_.size() + 1) != found->name)
                continue;
            // Recorded only once a file is really opened; a file with no bytes set reads as empty.
            os_.record(u"open_file", path);
            const auto bytes = os_.file_bytes.find(path);
            return std::make_unique<bytes_reading>(bytes == os_.file_bytes.end() ? std::string()
                                                                                 : bytes->second);
        }
        return nullptr;
    }

    // The filter is not applied: every entry is returned.
    std::vector<folder_entry> names(const std::function<bool(const text&)>&) override { return contents(); }

    std::vector<folder_entry> contents() override {
        // Goes through `folder_contents`, so it is recorded, and a folder removed since the open
        // gives an empty list.
        return os_.folder_contents(folder_).value_or(std::vector<folder_entry>{});
    }

    std::unique_ptr<folder_handle> open_folder(const text& name) override {
        const auto found = find(name);
        if (!found || !found->is_folder) return nullptr;
        // The child path takes the found entry's spelling, so it matches the platform's sets.
        return std::make_unique<fake_folder>(os_, folder_ + u"\\" + found->name);
    }

private:
    recording_platform& os_;
    text folder_;
};

}  // namespace

std::unique_ptr<folder_handle> recording_platform::open_folder(const text& folder) {
    record(u"open_folder", folder);
    // Stored without a trailing backslash, so `parent_of` on the entries compares equal to it.
    const text wanted = without_trailing_backslash(folder);
    if (!has(folders, wanted)) return nullptr;
    return std::make_unique<fake_folder>(*this, wanted);
}

void recording_platform::check_program(const text& command) {
    record(u"check_program", command);
    check_names_a_program(command);
}

std::unique_ptr<process> recording_platform::run_hidden(const text& command) {
    record(u"run_hidden", command);
    check_names_a_program(command);
    commands.push_back(command);
    int exit_code = 0;
    // Queued exit codes are used first, and while one is used no xcopy copy happens.
    if (!exit_codes.empty()) {
        exit_code = exit_codes.front();
        exit_codes.pop_front();
    } else if (const auto paths = xcopy_paths(command)) {
        exit_code = copy_tree(paths->first, paths->second);
    }
    // The system folder's regsvr32, named by its full path as the utility names it.
    const text registration_head = system_folder_path + u"\\regsvr32.exe ";
    constexpr text_view registration_tail = u" /s";
    if (exit_code == 0 && command.starts_with(registration_head) && command.ends_with(registration_tail)) {
        const text file = command.substr(
            registration_head.size(), command.size() - registration_head.size() - registration_tail.size());
        if (has(files, file)) registered_servers.insert(file);
    }
    // The hook runs after the command's effects are in place.
    if (on_run) on_run(command);
    return std::make_unique<fake_process>(*this, command, exit_code);
}

std::unique_ptr<process> recording_platform::run_watched(const text& command, const text& folder,
                                                         std::chrono::seconds stall_bound) {
    // Recorded before `run_hidden` records the command itself.
    record(u"run_watched", folder + u" " + decimal(stall_bound.count()));
    auto program = run_hidden(command);
    // The next `watched_programs_stalling` watched programs stall; the cast holds because
    // `run_hidden` always makes a `fake_process`.
    if (watched_programs_stalling > 0) {
        --watched_programs_stalling;
        static_cast<fake_process&>(*program).stalls = true;
    }
    return program;
}

bool recording_platform::registered_as_server(const text& class_id, const text& file) {
    record(u"registered_as_server", class_id + u" " + file);
    // The class id is recorded but plays no part in the answer.
    return has(registered_servers, file);
}

// Not recorded as a call. Returns 4 when the source is missing, 0 when at least one file was
// copied, otherwise 1.
int recording_platform::copy_tree(const text& source, const text& target) {
    const text from = without_trailing_backslash(source);
    const text to = without_trailing_backslash(target);
    if (!has(folders, from)) return 4;
    // The path below `from`, when `path` lies there.
    const auto below = [&](const text& path) -> std::optional<text> {
        // Requires a backslash right after the prefix, so "Z:\\dist2" is not below "Z:\\dist".
        if (path.size() <= from.size() + 1 || path[from.size()] != u'\\' ||
            !equal_ignoring_case(text_view(path).substr(0, from.size()), from))
            return std::nullopt;
        return path.substr(from.size() + 1);
    };
    // An entry that is there already keeps its name's case, as on Windows.
    const auto spelling = [&](const std::set<text>& entries, const text& path) {
        const auto there = std::find_if(entries.begin(), entries.end(),
                                        [&](const text& e) { return equal_ignoring_case(e, path); });
        return there == entries.end() ? path : *there;
    };
    // Only the target itself is made, not its parents; folders and files are iterated over copies
    // because both sets grow.
    if (!has(folders, to)) folders.insert(to);
    for (const text& folder : std::set<text>(folders))
        if (const auto relative = below(folder)) folders.insert(spelling(folders, to + u"\\" + *relative));
    int copied = 0;
    for (const text& file : std::set<text>(files)) {
        const auto relative = below(file);
        if (!relative) continue;
        const text copy = spelling(files, to + u"\\" + *relative);
        files.insert(copy);
        const auto size = file_sizes.find(file);
        // Sizes are copied under the copy's spelling; bytes and times are not copied.
        file_sizes[copy] = size == file_sizes.end() ? 0 : size->second;
        ++copied;
    }
    return copied > 0 ? 0 : 1;
}

std::unique_ptr<machine_lock> recording_platform::run_lock() {
    // Each call makes a new lock, but all of them share `run_lock_holder`.
    return std::make_unique<fake_run_lock>(*this);
}

void recording_platform::settings_save(const text& app, const text& section, const text& key,
                                       const text& value) {
    // Recorded before the name checks, so a refused call still appears in `calls`; an empty key is
    // accepted.
    record(u"settings_save", section + u"\\" + key);
    refuse_empty(app);
    refuse_empty(section);
    for (auto& s : settings)
        if (equal_ignoring_case(s.app, app) && equal_ignoring_case(s.section, section) &&
            equal_ignoring_case(s.key, key)) {
            // An existing setting keeps the spelling of its names; only its value changes.
            s.value = value;
            return;
        }
    settings.push_back({app, section, key, value});
}

std::optional<settings_pairs> recording_platform::settings_read_all(const text& app, const text& section) {
    record(u"settings_read_all", section);
    refuse_empty(app);
    refuse_empty(section);
    settings_pairs pairs;
    for (const auto& s : settings)
        if (equal_ignoring_case(s.app, app) && equal_ignoring_case(s.section, section))
            pairs.emplace_back(s.key, s.value);
    // No pairs give nothing rather than an empty list; pairs come in the order they were saved.
    if (pairs.empty()) return std::nullopt;
    return pairs;
}

void recording_platform::settings_delete(const text& app, const text& section) {
    record(u"settings_delete", app + u"\\" + section);
    refuse_empty(app);
    refuse_empty(section);
    const auto erased = std::erase_if(settings, [&](const setting& s) {
        return equal_ignoring_case(s.app, app) && equal_ignoring_case(s.section, section);
    });
    // Deleting a section that has no settings fails as invalid_argument.
    if (erased == 0) raise(error_number::invalid_argument);
}

void recording_platform::settings_delete(const text& app) {
    record(u"settings_delete", app);
    refuse_empty(app);
    const auto erased =
        std::erase_if(settings, [&](const setting& s) { return equal_ignoring_case(s.app, app); });
    // Deleting an application that has no settings fails as invalid_argument.
    if (erased == 0) raise(error_number::invalid_argument);
}

void recording_platform::settings_delete_key(const text& app, const text& section, const text& key) {
    record(u"settings_delete_key", app + u"\\" + section + u"\\" + key);
    refuse_empty(app);
    refuse_empty(section);
    const auto erased = std::erase_if(settings, [&](const setting& s) {
        return equal_ignoring_case(s.app, app) && equal_ignoring_case(s.section, section) &&
               equal_ignoring_case(s.key, key);
    });
    // Deleting a key that does not exist fails as invalid_argument.
    if (erased == 0) raise(error_number::invalid_argument);
}

void recording_platform::add_folders(const text& folder) {
    // The search starts at 3 to skip the "C:\\" root: "C:\\a\\b" inserts "C:\\a", then the whole
    // path once find returns npos. Not recorded.
    for (auto end = folder.find(u'\\', 3);; end = folder.find(u'\\', end + 1)) {
        folders.insert(folder.substr(0, end));
        if (end == text::npos) return;
    }
}

text recording_platform::system_folder() { return recorded_value(u"system_folder", system_folder_path); }

text recording_platform::app_folder() { return recorded_value(u"app_folder", distribution_folder); }

text recording_platform::date_text() { return recorded_value(u"date_text", date); }

text recording_platform::time_text() { return recorded_value(u"time_text", time); }

std::unique_ptr<shell_object> recording_platform::create_shell_object() {
    record(u"create_shell_object", {});
    // Counted so tests can check how often one was made; the object reads and changes this
    // platform's state.
    ++shell_objects_created;
    return std::make_unique<fake_shell>(*this);
}

std::unique_ptr<file_system_object> recording_platform::create_file_system_object() {
    record(u"create_file_system_object", {});
    ++file_system_objects_created;
    return std::make_unique<fake_file_system>(*this);
}

}  // namespace quendo::testing
