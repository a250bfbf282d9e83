#include "platform/sandbox/wincmd/commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/clock_text.h"
#include "platform/sandbox/file_status.h"
#include "platform/sandbox/registry.h"
#include "platform/sandbox/wincmd/file_tree.h"
#include "platform/wildcard.h"

namespace quendo::wincmd {

namespace fs = std::filesystem;
using sandbox::stat_of;
using sandbox::windows_path;

namespace {

std::ostream& operator<<(std::ostream& s, text_view t) { return s << to_utf8(t); }

bool is_folder(const fs::path& p) {
    struct stat st;
    return stat_of(p, st) && S_ISDIR(st.st_mode);
}
bool is_link(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

text windows_text(const sandbox::machine& m, const fs::path& p) { return to_text(m.paths().to_windows(p)); }

// The entry of `folder` named `name` in any case, else the name as given.
fs::path entry_in(const fs::path& folder, const fs::path& name) {
    return sandbox::find_entry(folder, from_utf8(name.native())).value_or(folder / name);
}

constexpr text_view file_not_specified = u"The system cannot find the file specified.";
constexpr text_view path_not_specified = u"The system cannot find the path specified.";
constexpr text_view onto_itself = u"The file cannot be copied onto itself.";

// The names of an open folder, read once; for a target folder that was there before the
// copy, found by names compared without case: the exact name first, else the first in
// name order.
class folder_listing {
public:
    folder_listing() = default;
    explicit folder_listing(int folder) {
        read_folder(folder, [&](std::string_view name, unsigned char) { add(std::string(name)); });
    }
    const std::string* find(const std::string& name) const {
        const auto found = names_.find(key(name));
        if (found == names_.end()) return nullptr;
        for (const auto& n : found->second)
            if (n == name) return &n;
        return &*std::min_element(found->second.begin(), found->second.end());
    }
    void add(const std::string& name) { names_[key(name)].push_back(name); }

private:
    // The name folded as Windows compares names, kept in UTF-8. A name without a lead
    // byte of a character that has a capital (as most are: ASCII, Chinese) is folded
    // byte by byte.
    static std::string key(const std::string& name) {
        std::string folded = name;
        for (char& c : folded) {
            const auto byte = static_cast<unsigned char>(c);
            if (utf8_lead_has_case(byte)) return to_utf8(fold_case(from_utf8(name)));
            if (byte >= 'a' && byte <= 'z') c = static_cast<char>(byte - 0x20);
        }
        return folded;
    }

    std::unordered_map<std::string, std::vector<std::string>> names_;
};

// A source folder's entries: the files matching the pattern and the subfolders, each in
// name order. Whatever matches and is not a folder is a file to copy: an entry that
// cannot be read (a dangling link, a pipe) fails the copy instead of being left out unseen.
bool read_source(int folder, text_view pattern, std::vector<std::string>& files,
                 std::vector<std::string>& folders) {
    const bool every_name = pattern == u"*" || pattern == u"*.*";
    const bool whole = read_folder(folder, [&](std::string_view name, unsigned char type) {
        bool is_folder = type == DT_DIR;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            // A link in the source is copied as what it points to.
            struct stat st;
            is_folder = ::fstatat(folder, std::string(name).c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (is_folder)
            folders.emplace_back(name);
        else if (every_name || matches_wildcard(from_utf8(name), pattern))
            files.emplace_back(name);
    });
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    return whole;
}

// xcopy's walk over a source folder, folder by folder: each folder is opened once, on
// both sides, and every file is reached by its name in them.
class tree_copy {
public:
    tree_copy(const sandbox::machine& m, const xcopy_request& r, std::ostream& out, std::ostream& err)
        : m_(m), r_(r), out_(out), err_(err) {}

    // Copies the files of `source` matching `pattern` (and its subfolders when asked)
    // into the folder `target`; false once the copy has to end, with exit_code set.
    bool tree(const fs::path& source, const fs::path& target, text_view pattern) {
        descriptor from(::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (from.get() < 0) return fail(xcopy_bad_source_or_syntax, u"Access denied");
        target_folder to{{}, nullptr, {}, target, {}};
        if (is_link(target) && ::unlink(target.c_str()) != 0)
            return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, target));
        if (is_folder(target)) {
            to.fd = descriptor(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (to.fd.get() < 0)
                return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, target));
            to.existing = folder_listing(to.fd.get());
        } else if (r_.empty_folders && !make(to)) {
            return false;
        }
        return folder(from, source, to, pattern);
    }

    // Copies one file onto `to`, which may exist already.
    bool file(const fs::path& source, const fs::path& to) {
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0 && !may_overwrite(to.parent_path(), to.filename(), st))
            return false;
        return copied_or_failed(copy_whole_file(source, to), source.parent_path(), source.filename(),
                                to.parent_path(), to.filename());
    }

    int copied = 0;
    int exit_code = 0;

private:
    // A target folder: open once it is there (without /e, a folder is made for its
    // first file), and what was in it before the copy.
    struct target_folder {
        descriptor fd;
        target_folder* up;  // the folder it is in; none for the top, made by its path
        std::string name;   // in `up`
        fs::path path;      // for messages
        // The names in it: those there before the copy (none in a folder the copy made:
        // it is not listed) and those the copy has added, so that names alike but for
        // their case land on one file, as on Windows.
        folder_listing existing;
    };

    bool folder(const descriptor& from, const fs::path& source, target_folder& to, text_view pattern) {
        struct stat st;
        if (::fstat(from.get(), &st) != 0) return fail(xcopy_bad_source_or_syntax, u"Access denied");
        const auto id = std::make_pair(st.st_dev, st.st_ino);
        if (!on_path_.insert(id).second) return true;  // a link back up the tree
        std::vector<std::string> files, folders;
        if (!read_source(from.get(), pattern, files, folders))
            return fail(xcopy_bad_source_or_syntax, u"Access denied");
        for (const auto& name : files) {
            if (to.fd.get() < 0 && !make(to)) return false;
            const std::string* there = to.existing.find(name);
            if (there) {
                struct stat existing;
                if (::fstatat(to.fd.get(), there->c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
                    !may_overwrite(to.path, *there, existing))
                    return false;
            }
            const std::string& target_name = there ? *there : name;
            if (!copied_or_failed(copy_file_at(from.get(), name.c_str(), to.fd.get(), target_name.c_str()),
                                  source, name, to.path, target_name))
                return false;
            if (!there) to.existing.add(name);
        }
        if (r_.subfolders)
            for (const auto& name : folders) {
                descriptor sub(::openat(from.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                if (sub.get() < 0) return fail(xcopy_bad_source_or_syntax, u"Access denied");
                const bool listed = to.fd.get() >= 0;
                const std::string* there = listed ? to.existing.find(name) : nullptr;
                const std::string target_name = there ? *there : name;
                target_folder below{{}, &to, target_name, to.path / target_name, {}};
                if (there && !open_existing(below)) return false;
                if (listed && !there) to.existing.add(name);
                if (r_.empty_folders && !make(below)) return false;
                if (!folder(sub, source / name, below, pattern)) return false;
            }
        on_path_.erase(id);
        return true;
    }

    // A target folder that was there before the copy: opened without following a link;
    // a link in its place is replaced by a real folder, never followed (Windows would
    // follow it; see copy_whole_file).
    bool open_existing(target_folder& to) {
        const int in = to.up->fd.get();
        struct stat st;
        if (::fstatat(in, to.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return true;  // gone: made when needed
        if (S_ISLNK(st.st_mode)) {
            if (::unlinkat(in, to.name.c_str(), 0) == 0) return true;
            return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, to.path));
        }
        to.fd = descriptor(::openat(in, to.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (to.fd.get() < 0)
            return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, to.path));
        to.existing = folder_listing(to.fd.get());
        return true;
    }

    // Makes a target folder unless it is open already, and the folders above it that are
    // not there yet (without /e, a folder is made for its first file).
    bool make(target_folder& to) {
        if (to.fd.get() >= 0) return true;
        bool made = false;
        if (!to.up) {
            std::error_code ec;
            made = fs::create_directories(to.path, ec);
            to.fd = descriptor(::open(to.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        } else {
            if (!make(*to.up)) return false;
            made = ::mkdirat(to.up->fd.get(), to.name.c_str(), 0755) == 0;
            if (made || errno == EEXIST)
                to.fd = descriptor(::openat(to.up->fd.get(), to.name.c_str(),
                                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        }
        if (to.fd.get() < 0)
            return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, to.path));
        if (!made) to.existing = folder_listing(to.fd.get());
        return true;
    }

    // Whether an existing target may be overwritten; the copy ends where it may not.
    bool may_overwrite(const fs::path& folder, const std::string& name, const struct stat& st) {
        if (S_ISDIR(st.st_mode))
            return fail(xcopy_write_error, u"File creation error - " + windows_text(m_, folder / name));
        if (r_.overwrite) return true;
        // Nobody can answer in a hidden window: the copy ends here instead of waiting for
        // an answer that never comes.
        err_ << "Overwrite " << windows_text(m_, folder / name) << " (Yes/No/All)? \n";
        return fail(xcopy_unanswered, u"No answer: the copy was ended.");
    }

    // The outcome of one file's copy; the paths of the message are made only for a failure.
    bool copied_or_failed(copy_result result, const fs::path& source_folder, const std::string& name,
                          const fs::path& target_folder, const std::string& target_name) {
        switch (result) {
            case copy_result::source_unreadable:
                return fail(xcopy_bad_source_or_syntax,
                            u"Access denied - " + windows_text(m_, source_folder / name));
            case copy_result::target_unwritable:
                return fail(xcopy_write_error,
                            u"File creation error - " + windows_text(m_, target_folder / target_name));
            case copy_result::same_file: return fail(xcopy_bad_source_or_syntax, onto_itself);
            case copy_result::copied: break;
        }
        list(source_folder, name);
        ++copied;
        return true;
    }

    // The listing names each copied file as Windows would; the name of its folder is
    // worked out once for all the folder's files.
    void list(const fs::path& folder, const std::string& name) {
        if (folder.native() != listed_folder_.native() || listed_prefix_.empty()) {
            listed_folder_ = folder;
            listed_prefix_ = to_utf8(windows_text(m_, folder));
            if (listed_prefix_.back() != '\\') listed_prefix_ += '\\';
        }
        out_ << listed_prefix_ << name << "\n";
    }

    bool fail(int code, text_view message) {
        err_ << message << "\n";
        exit_code = code;
        return false;
    }

    const sandbox::machine& m_;
    const xcopy_request& r_;
    std::ostream& out_;
    std::ostream& err_;
    std::set<std::pair<dev_t, ino_t>> on_path_;
    fs::path listed_folder_;
    std::string listed_prefix_;
};

bool inside(const fs::path& inner, const fs::path& outer) {
    const auto a = fs::weakly_canonical(inner), b = fs::weakly_canonical(outer);
    auto rel = a.lexically_relative(b);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

int run_cmd(const sandbox::machine& m, const cmd_request& request, std::ostream& out, std::ostream& err) {
    struct visit {
        const sandbox::machine& m;
        std::ostream& out;
        std::ostream& err;
        int operator()(const copy_request& r) { return run_copy(m, r, out, err); }
        int operator()(const xcopy_request& r) { return run_xcopy(m, r, out, err); }
        int operator()(const rd_request& r) { return run_rd(m, r, out, err); }
        int operator()(const refused& r) {
            err << r.message << "\n";
            return r.exit_code;
        }
        int operator()(const nothing&) { return 0; }
    };
    return std::visit(visit{m, out, err}, request);
}

int run_copy(const sandbox::machine& m, const copy_request& r, std::ostream& out, std::ostream& err) {
    auto none_copied = [&](text_view why) {
        err << why << "\n";
        out << "        0 file(s) copied.\n";
        return 1;
    };
    const auto source_path = m.paths().absolute(r.source);
    const auto source =
        source_path && !source_path->names_folder ? m.paths().to_linux(*source_path) : std::nullopt;
    struct stat st;
    if (!source || !stat_of(*source, st) || !S_ISREG(st.st_mode)) return none_copied(file_not_specified);

    const auto target_path = m.paths().absolute(r.destination.empty() ? u"." : r.destination);
    const auto named = target_path ? m.paths().to_linux(*target_path) : std::nullopt;
    if (!named) return none_copied(u"The filename, directory name, or volume label syntax is incorrect.");
    fs::path target;
    if (is_folder(*named))
        target = entry_in(*named, source->filename());
    else if (target_path->names_folder || !is_folder(named->parent_path()))
        return none_copied(path_not_specified);
    else
        target = *named;

    struct stat existing;
    if (stat_of(target, existing)) {
        if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return none_copied(onto_itself);
        if (S_ISDIR(existing.st_mode)) return none_copied(u"Access is denied.");
        if (!r.overwrite) {
            err << "Overwrite " << windows_text(m, target) << "? (Yes/No/All): \n";
            return none_copied(u"No answer: not overwritten.");
        }
    }
    switch (copy_whole_file(*source, target)) {
        case copy_result::copied: break;
        case copy_result::same_file: return none_copied(onto_itself);
        default: return none_copied(u"Access is denied.");
    }
    out << "        1 file(s) copied.\n";
    return 0;
}

int run_xcopy(const sandbox::machine& m, const xcopy_request& r, std::ostream& out, std::ostream& err) {
    auto end = [&](int code, text_view why) {
        err << why << "\n";
        out << "0 File(s) copied\n";
        return code;
    };
    // The source: a folder (all its files), a file, or a pattern in a folder.
    auto [folder_text, name] = sandbox::split_last_name(r.source);
    fs::path source_folder;
    text pattern;
    bool single_file = false;
    if (is_wildcard(name)) {
        const auto folder = m.paths().to_linux(folder_text.empty() ? u"." : folder_text);
        if (!folder || !is_folder(*folder))
            return end(xcopy_bad_source_or_syntax, u"File not found - " + name);
        source_folder = *folder;
        pattern = name;
    } else {
        const auto source = m.paths().to_linux(r.source);
        struct stat st;
        if (!source || !stat_of(*source, st))
            return end(xcopy_bad_source_or_syntax, u"File not found - " + (name.empty() ? r.source : name));
        if (S_ISDIR(st.st_mode)) {
            source_folder = *source;
            pattern = u"*";
        } else {
            source_folder = source->parent_path();
            pattern = from_utf8(source->filename().native());
            single_file = true;
        }
    }

    const auto target_path = m.paths().absolute(r.destination.empty() ? u"." : r.destination);
    const auto target = target_path ? m.paths().to_linux(*target_path) : std::nullopt;
    if (!target) return end(xcopy_bad_source_or_syntax, u"Invalid path");
    tree_copy copy(m, r, out, err);
    const bool target_is_folder =
        target_path->names_folder || is_folder(*target) || (r.assume_folder && !single_file);
    if (!target_is_folder) {
        struct stat st;
        if (!single_file || !stat_of(*target, st)) {
            // xcopy would ask; in a hidden window nobody answers.
            err << "Does " << to_text(*target_path)
                << " specify a file name\nor directory name on the target\n(F = file, D = directory)? \n";
            return end(xcopy_bad_source_or_syntax, u"No answer: the copy was ended.");
        }
        copy.file(source_folder / to_utf8(pattern), *target);
    } else {
        if (r.subfolders && inside(*target, source_folder))
            return end(xcopy_bad_source_or_syntax, u"Cannot perform a cyclic copy");
        // A target folder that is a link is refused whole: the copy would land wherever
        // it points, out of reach of the removal, which never follows a link. (Windows
        // would copy through it.)
        if (is_link(*target)) return end(xcopy_write_error, u"Access denied - " + to_text(*target_path));
        copy.tree(source_folder, *target, pattern);
    }
    out << copy.copied << " File(s) copied\n";
    if (copy.exit_code != 0) return copy.exit_code;
    return copy.copied > 0 ? xcopy_copied : xcopy_nothing_to_copy;
}

int run_rd(const sandbox::machine& m, const rd_request& r, std::ostream& out, std::ostream& err) {
    int exit_code = 0;
    auto fail = [&](int code, text_view why) {
        err << why << "\n";
        if (exit_code == 0) exit_code = code;
    };
    for (const auto& f : r.folders) {
        const auto path = m.paths().absolute(f);
        const auto folder = path ? m.paths().to_linux(*path) : std::nullopt;
        struct stat st;
        if (!folder) {
            fail(123, u"The filename, directory name, or volume label syntax is incorrect.");
        } else if (path->names.empty()) {
            // A drive's root is never removed.
            fail(32, u"The process cannot access the file because it is being used by another process.");
        } else if (::lstat(folder->c_str(), &st) != 0) {
            fail(2, file_not_specified);
        } else if (S_ISLNK(st.st_mode) && is_folder(*folder)) {
            // A link to a folder goes, never what it points to.
            if (::unlink(folder->c_str()) != 0) fail(5, u"Access is denied.");
        } else if (!S_ISDIR(st.st_mode)) {
            fail(267, u"The directory name is invalid.");
        } else if (!r.tree) {
            if (::rmdir(folder->c_str()) != 0)
                fail(errno == ENOTEMPTY || errno == EEXIST ? 145 : 5, errno == ENOTEMPTY || errno == EEXIST
                                                                          ? u"The directory is not empty."
                                                                          : u"Access is denied.");
        } else if (!r.quiet) {
            // rd would ask; in a hidden window nobody answers, and nothing is removed.
            out << to_text(*path) << ", Are you sure (Y/N)? \n";
            fail(1, u"No answer: nothing was removed.");
        } else if (remove_tree(*folder) != 0) {
            // What could not be removed (a mount inside is never entered) is reported,
            // and rd fails. Windows' rd would still end with 0 here, hiding what was left.
            fail(5, u"Access is denied.");
        }
    }
    return exit_code;
}

int run_regsvr32(const sandbox::machine& m, const regsvr32_request& r, std::ostream& out, std::ostream& err) {
    sandbox::registry store(m.registry_file());
    const auto key = *sandbox::parse_key_path(sandbox::registered_servers_key);
    for (const auto& file : r.files) {
        const auto path = m.paths().to_linux(file);
        struct stat st;
        if (!path || !stat_of(*path, st) || !S_ISREG(st.st_mode)) {
            if (!r.silent)
                err << "LoadLibrary(\"" << file << "\") failed - The specified module could not be found.\n";
            return 3;
        }
        const text name = windows_text(m, *path);
        if (r.unregister) {
            if (!store.delete_value(key, name)) {
                if (!r.silent) err << "DllUnregisterServer in " << file << " failed.\n";
                return 5;
            }
            if (!r.silent) out << "DllUnregisterServer in " << file << " succeeded.\n";
        } else {
            store.set_value(key, name, date_and_time_text(local_clock()));
            if (!r.silent) out << "DllRegisterServer in " << file << " succeeded.\n";
        }
    }
    return 0;
}

int run_reg_query(const sandbox::machine& m, const reg_query_request& r, std::ostream& out,
                  std::ostream& err) {
    constexpr text_view missing =
        u"ERROR: The system was unable to find the specified registry key or value.";
    const auto key = sandbox::parse_key_path(r.key);
    if (!key) {
        err << "ERROR: Invalid key name.\nType \"REG QUERY /?\" for usage.\n";
        return 1;
    }
    sandbox::registry store(m.registry_file());
    const auto stored = store.stored_path(*key);
    if (!stored) {
        err << missing << "\n";
        return 1;
    }
    int matches = 0;
    // One key: its name and values; with /s, then each subkey the same way.
    auto show = [&](auto& self, const sandbox::key_path& at) -> void {
        const auto values = store.values(at).value_or(std::vector<sandbox::registry_value>{});
        std::vector<sandbox::registry_value> shown;
        for (const auto& v : values)
            if (!r.value || equal_ignoring_case(v.name, *r.value)) shown.push_back(v);
        const auto subkeys = store.subkeys(at).value_or(std::vector<text>{});
        if (!r.value || !shown.empty()) {
            out << "\n" << sandbox::to_text(at) << "\n";
            for (const auto& v : shown)
                out << "    " << v.name << "    " << v.type << "    " << v.data << "\n";
            matches += static_cast<int>(shown.size());
        }
        if (!r.subkeys) {
            if (!r.value) {
                out << "\n";
                for (const auto& sub : subkeys) out << sandbox::to_text(at) << "\\" << sub << "\n";
            }
            return;
        }
        for (const auto& sub : subkeys) {
            auto below = at;
            below.push_back(sub);
            self(self, below);
        }
    };
    show(show, *stored);
    if (r.value && matches == 0) {
        err << missing << "\n";
        return 1;
    }
    if (r.subkeys) out << "\nEnd of search: " << matches << " match(es) found.\n";
    return 0;
}

}  // namespace quendo::wincmd
