#include "platform/sandbox/wincmd/commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/clock_text.h"
#include "platform/sandbox/own_files.h"
#include "platform/sandbox/registry.h"
#include "platform/sandbox/whole_file.h"
#include "platform/sandbox/wincmd/file_tree.h"
#include "platform/wildcard.h"

namespace quendo::wincmd {

namespace fs = std::filesystem;
using sandbox::located;
using sandbox::resolution;
using sandbox::windows_path;

namespace {

std::ostream& operator<<(std::ostream& s, text_view t) { return s << to_utf8(t); }

text windows_text(const sandbox::machine& m, const fs::path& p) { return to_text(m.paths().to_windows(p)); }

constexpr text_view file_not_specified = u"The system cannot find the file specified.";
constexpr text_view path_not_specified = u"The system cannot find the path specified.";
constexpr text_view onto_itself = u"The file cannot be copied onto itself.";
constexpr text_view access_denied = u"Access is denied.";

// The refusal of a link or a mount on the machine's own drive, naming where it is: the
// emulator reads or writes nothing through either.
text refusal(const located& at) {
    const bool mount = at.reached() ? at.what == located::kind::mount : at.error == EXDEV;
    return u"Access denied - " + at.level + (mount ? u" (a mount point)" : u" (a link)");
}

// Whether the way to a path's last name, or that name itself, is a link or a mount on the
// machine's own drive.
bool crosses(const located& at) {
    if (!at.reached()) return sandbox::is_crossing(at.error);
    return at.what == located::kind::link || at.what == located::kind::mount;
}

// The names of an open folder, read once; for a target folder that was there before the
// copy, found by names compared without case: the exact name first, else the first in
// name order. A temporary file that a killed copy left there is cleared, not listed.
class folder_listing {
public:
    folder_listing() = default;
    explicit folder_listing(int folder) {
        std::vector<std::string> temporaries;
        sandbox::read_names(folder, [&](std::string_view name, unsigned char) {
            if (sandbox::is_temporary_name(name))
                temporaries.emplace_back(name);
            else
                add(std::string(name));
        });
        for (const auto& name : temporaries)
            if (!sandbox::clear_when_abandoned(folder, name)) add(name);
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
// name order. On the Linux side a link is copied as what it points to; on the machine's own
// drive a link is no entry of the folder, as it is none of its listing. Whatever matches
// and is not a folder is a file to copy: an entry that cannot be read (a dangling link, a
// pipe) fails the copy instead of being left out unseen.
bool read_source(int folder, text_view pattern, resolution how, std::vector<std::string>& files,
                 std::vector<std::string>& folders) {
    const bool every_name = pattern == u"*" || pattern == u"*.*";
    const bool whole = sandbox::read_names(folder, [&](std::string_view name, unsigned char type) {
        bool is_folder = type == DT_DIR;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            const auto status =
                sandbox::status_at(folder, std::string(name).c_str(), how == resolution::followed);
            if (status && S_ISLNK(status->mode)) return;
            is_folder = status && S_ISDIR(status->mode);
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
// both sides, and every file is reached by its name in them. The target side is opened
// by the one resolver: no folder of it is entered through a link or across a mount.
class tree_copy {
public:
    tree_copy(const sandbox::machine& m, const xcopy_request& r, resolution source_how, std::ostream& out,
              std::ostream& err)
        : m_(m),
          r_(r),
          source_how_(source_how),
          temporary_(m.open_temporary_folder()),
          out_(out),
          err_(err) {}

    // Copies the files of the open folder `from` matching `pattern` (and its subfolders
    // when asked) into the folder `target`, which `at` located; false once the copy has
    // to end, with exit_code set.
    bool tree(const descriptor& from, const fs::path& source, const windows_path& target, const located& at,
              text_view pattern) {
        target_folder to{{}, nullptr, {}, at.linux_path, {}};
        top_ = &target;
        if (at.reached() && at.what == located::kind::folder) {
            to.fd = descriptor(at.open(O_RDONLY | O_DIRECTORY));
            if (to.fd.get() < 0)
                return fail(xcopy_write_error, u"Unable to create directory - " + to_text(target));
            to.existing = folder_listing(to.fd.get());
        } else if (r_.empty_folders && !make(to)) {
            return false;
        }
        return folder(from, source, to, pattern);
    }

    // Copies the file `name` of the open folder `from` onto the file `to` located, which
    // is there already.
    bool file(const descriptor& from, const fs::path& source, const std::string& name, const located& to) {
        const auto existing = sandbox::status_at(to.folder.get(), to.name.c_str(), false);
        if (existing && !may_overwrite(to.linux_path.parent_path(), to.name, existing->mode)) return false;
        return copied_or_failed(
            copy_file_at(from.get(), name.c_str(), source_how_, target(to.folder.get(), to.name)), source,
            name, to.linux_path.parent_path(), to.name);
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

    copy_target target(int folder, const std::string& name) const {
        return {folder, name.c_str(), temporary_.get(), r_.read_only_replaced};
    }

    bool folder(const descriptor& from, const fs::path& source, target_folder& to, text_view pattern) {
        struct stat st;
        if (::fstat(from.get(), &st) != 0) return fail(xcopy_bad_source_or_syntax, u"Access denied");
        const auto id = std::make_pair(st.st_dev, st.st_ino);
        if (!on_path_.insert(id).second) return true;  // a link back up the tree
        std::vector<std::string> files, folders;
        if (!read_source(from.get(), pattern, source_how_, files, folders))
            return fail(xcopy_bad_source_or_syntax, u"Access denied");
        for (const auto& name : files) {
            if (to.fd.get() < 0 && !make(to)) return false;
            const std::string* there = to.existing.find(name);
            if (there) {
                const auto existing = sandbox::status_at(to.fd.get(), there->c_str(), false);
                if (existing && !may_overwrite(to.path, *there, existing->mode)) return false;
            }
            const std::string& target_name = there ? *there : name;
            if (!copied_or_failed(
                    copy_file_at(from.get(), name.c_str(), source_how_, target(to.fd.get(), target_name)),
                    source, name, to.path, target_name))
                return false;
            if (!there) to.existing.add(name);
        }
        if (r_.subfolders)
            for (const auto& name : folders) {
                descriptor sub(sandbox::open_at(from.get(), name, O_RDONLY | O_DIRECTORY, source_how_));
                if (sub.get() < 0)
                    return fail(xcopy_bad_source_or_syntax,
                                u"Access denied - " + windows_text(m_, source / name));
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

    // A target folder that was there before the copy: a link in its place is replaced by
    // a real folder, never followed (Windows would follow it; see copy_file_at); a mount
    // is not entered.
    bool open_existing(target_folder& to) {
        const int in = to.up->fd.get();
        struct stat st;
        if (::fstatat(in, to.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return true;  // gone: made when needed
        if (S_ISLNK(st.st_mode)) {
            if (::unlinkat(in, to.name.c_str(), 0) == 0) return true;
            return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, to.path));
        }
        return open_below(to, false);
    }

    // Opens a target folder in the one above it by the one resolver, and lists it unless
    // the copy has just made it.
    bool open_below(target_folder& to, bool made) {
        to.fd = descriptor(
            sandbox::open_at(to.up->fd.get(), to.name, O_RDONLY | O_DIRECTORY, resolution::beneath));
        if (to.fd.get() < 0) {
            if (sandbox::is_crossing(errno))
                return fail(xcopy_write_error, u"Access denied - " + windows_text(m_, to.path) +
                                                   (errno == EXDEV ? u" (a mount point)" : u" (a link)"));
            return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, to.path));
        }
        if (!made) to.existing = folder_listing(to.fd.get());
        return true;
    }

    // Makes a target folder unless it is open already, and the folders above it that are
    // not there yet (without /e, a folder is made for its first file).
    bool make(target_folder& to) {
        if (to.fd.get() >= 0) return true;
        if (!to.up) {
            text stopped_at;
            bool made = false;
            to.fd = descriptor(m_.make_folders(*top_, stopped_at, &made));
            if (to.fd.get() < 0) {
                if (sandbox::is_crossing(errno))
                    return fail(xcopy_write_error, u"Access denied - " + stopped_at +
                                                       (errno == EXDEV ? u" (a mount point)" : u" (a link)"));
                return fail(xcopy_write_error, u"Unable to create directory - " + stopped_at);
            }
            if (!made) to.existing = folder_listing(to.fd.get());
            return true;
        }
        if (!make(*to.up)) return false;
        const bool made = ::mkdirat(to.up->fd.get(), to.name.c_str(), 0755) == 0;
        if (!made && errno != EEXIST)
            return fail(xcopy_write_error, u"Unable to create directory - " + windows_text(m_, to.path));
        return open_below(to, made);
    }

    // Whether an existing target may be overwritten; the copy ends where it may not.
    bool may_overwrite(const fs::path& folder, const std::string& name, mode_t mode) {
        if (S_ISDIR(mode))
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
            case copy_result::target_in_use:
                return fail(xcopy_write_error,
                            u"Sharing violation - " + windows_text(m_, target_folder / target_name));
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
    resolution source_how_;
    // The machine's tmp/ for the replacements; when it cannot be opened (a link there is
    // never written through), each replacement is written beside its file instead.
    descriptor temporary_;
    std::ostream& out_;
    std::ostream& err_;
    const windows_path* top_ = nullptr;
    std::set<std::pair<dev_t, ino_t>> on_path_;
    fs::path listed_folder_;
    std::string listed_prefix_;
};

bool inside(const fs::path& inner, const fs::path& outer) {
    const auto a = fs::weakly_canonical(inner), b = fs::weakly_canonical(outer);
    auto rel = a.lexically_relative(b);
    return !rel.empty() && *rel.begin() != "..";
}

// The folder holding a located entry, opened for reading its names.
descriptor folder_of(const located& at) {
    return descriptor(sandbox::open_at(at.folder.get(), ".", O_RDONLY | O_DIRECTORY, resolution::followed));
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
    if (!source_path || source_path->names_folder) return none_copied(file_not_specified);
    const located source = m.locate(*source_path);
    if (crosses(source)) return none_copied(refusal(source));
    if (!source.reached() || source.what != located::kind::file) return none_copied(file_not_specified);

    const auto target_path = m.paths().absolute(r.destination.empty() ? u"." : r.destination);
    if (!target_path)
        return none_copied(u"The filename, directory name, or volume label syntax is incorrect.");
    located target = m.locate(*target_path);
    if (crosses(target)) return none_copied(refusal(target));
    if (!target.reached()) return none_copied(path_not_specified);
    if (target.what == located::kind::folder) {
        // Into the folder, under the source's name as the folder holds it.
        sandbox::descriptor folder(target.open(O_PATH | O_DIRECTORY));
        int error = 0;
        const auto found =
            folder.get() < 0 ? std::nullopt : sandbox::find_name(folder.get(), source.name, error);
        if (folder.get() < 0 || error != 0) return none_copied(access_denied);
        target.linux_path /= found.value_or(source.name);
        target.name = found.value_or(source.name);
        target.folder = std::move(folder);
    } else if (target_path->names_folder) {
        return none_copied(path_not_specified);
    }

    const auto existing = sandbox::status_at(target.folder.get(), target.name.c_str(), false);
    if (existing) {
        if (existing->where.device == source.status.where.device && existing->inode == source.status.inode)
            return none_copied(onto_itself);
        if (S_ISDIR(existing->mode)) return none_copied(access_denied);
        if (!r.overwrite) {
            err << "Overwrite " << windows_text(m, target.linux_path) << "? (Yes/No/All): \n";
            return none_copied(u"No answer: not overwritten.");
        }
    }
    const descriptor temporary(m.open_temporary_folder());
    switch (copy_file_at(source.folder.get(), source.name.c_str(), source.how,
                         {target.folder.get(), target.name.c_str(), temporary.get(), false})) {
        case copy_result::copied: break;
        case copy_result::same_file: return none_copied(onto_itself);
        default: return none_copied(access_denied);
    }
    out << "        1 file(s) copied.\n";
    return 0;
}

int run_xcopy(const sandbox::machine& m, const xcopy_request& r, std::ostream& out, std::ostream& err) {
    // The tests' hung copy: with QUENDO_WINCMD_XCOPY_HANGS=1 in its environment, xcopy
    // waits for ever before its first file, as one reading from a share that stopped
    // answering does.
    if (const char* hangs = std::getenv("QUENDO_WINCMD_XCOPY_HANGS"); hangs && std::string_view(hangs) == "1")
        for (;;) ::pause();
    auto end = [&](int code, text_view why) {
        err << why << "\n";
        out << "0 File(s) copied\n";
        return code;
    };
    // The source: a folder (all its files), a file, or a pattern in a folder.
    auto [folder_text, name] = sandbox::split_last_name(r.source);
    descriptor source_folder;
    fs::path source_path;
    text pattern;
    bool single_file = false;
    resolution source_how = resolution::beneath;
    if (is_wildcard(name)) {
        const located folder = m.locate(folder_text.empty() ? u"." : folder_text);
        if (crosses(folder)) return end(xcopy_bad_source_or_syntax, refusal(folder));
        if (!folder.reached() || folder.what != located::kind::folder)
            return end(xcopy_bad_source_or_syntax, u"File not found - " + name);
        source_folder = descriptor(folder.open(O_RDONLY | O_DIRECTORY));
        source_path = folder.linux_path;
        source_how = folder.how;
        pattern = name;
    } else {
        const located source = m.locate(r.source);
        if (crosses(source)) return end(xcopy_bad_source_or_syntax, refusal(source));
        if (!source.reached() || source.what == located::kind::missing)
            return end(xcopy_bad_source_or_syntax, u"File not found - " + (name.empty() ? r.source : name));
        source_how = source.how;
        if (source.what == located::kind::folder) {
            source_folder = descriptor(source.open(O_RDONLY | O_DIRECTORY));
            source_path = source.linux_path;
            pattern = u"*";
        } else {
            source_folder = folder_of(source);
            source_path = source.linux_path.parent_path();
            pattern = from_utf8(source.name);
            single_file = true;
        }
    }
    if (source_folder.get() < 0) return end(xcopy_bad_source_or_syntax, u"Access denied");

    const auto target_path = m.paths().absolute(r.destination.empty() ? u"." : r.destination);
    if (!target_path) return end(xcopy_bad_source_or_syntax, u"Invalid path");
    const located target = m.locate(*target_path);
    // A target that is a link or a mount, or lies beyond one, is refused whole: the copy
    // would land wherever it points, out of reach of the removal, which never follows a
    // link. (Windows would copy through it.)
    if (crosses(target)) return end(xcopy_write_error, refusal(target));
    tree_copy copy(m, r, source_how, out, err);
    const bool target_is_folder = target_path->names_folder ||
                                  (target.reached() && target.what == located::kind::folder) ||
                                  (r.assume_folder && !single_file);
    if (!target_is_folder) {
        if (!single_file || !target.reached() || target.what == located::kind::missing) {
            // xcopy would ask; in a hidden window nobody answers.
            err << "Does " << to_text(*target_path)
                << " specify a file name\nor directory name on the target\n(F = file, D = directory)? \n";
            return end(xcopy_bad_source_or_syntax, u"No answer: the copy was ended.");
        }
        copy.file(source_folder, source_path, to_utf8(pattern), target);
    } else {
        if (r.subfolders &&
            inside(target.reached() ? target.linux_path : *m.linux_path_of(to_text(*target_path)),
                   source_path))
            return end(xcopy_bad_source_or_syntax, u"Cannot perform a cyclic copy");
        copy.tree(source_folder, source_path, *target_path, target, pattern);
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
        if (!path) {
            fail(123, u"The filename, directory name, or volume label syntax is incorrect.");
            continue;
        }
        if (path->names.empty()) {
            // A drive's root is never removed.
            fail(32, u"The process cannot access the file because it is being used by another process.");
            continue;
        }
        const located at = m.locate(*path);
        if (!at.reached()) {
            if (sandbox::is_crossing(at.error))
                fail(5, refusal(at));
            else
                fail(2, file_not_specified);
            continue;
        }
        // The last name itself, on every drive: a link there is taken away, not followed.
        const auto itself = sandbox::status_at(at.folder.get(), at.name.c_str(), false);
        const auto what = itself && S_ISLNK(itself->mode) ? located::kind::link : at.what;
        switch (what) {
            case located::kind::missing: fail(2, file_not_specified); continue;
            case located::kind::link: {
                // A link to a folder goes, never what it points to.
                const auto points_to = sandbox::status_at(at.folder.get(), at.name.c_str(), true);
                if (!points_to || !S_ISDIR(points_to->mode))
                    fail(267, u"The directory name is invalid.");
                else if (::unlinkat(at.folder.get(), at.name.c_str(), 0) != 0)
                    fail(5, access_denied);
                continue;
            }
            // A folder mounted from elsewhere is neither emptied nor taken away.
            case located::kind::mount: fail(5, refusal(at)); continue;
            case located::kind::folder: break;
            default: fail(267, u"The directory name is invalid."); continue;
        }
        if (!r.tree) {
            if (::unlinkat(at.folder.get(), at.name.c_str(), AT_REMOVEDIR) != 0) {
                const bool not_empty = errno == ENOTEMPTY || errno == EEXIST;
                fail(not_empty ? 145 : 5, not_empty ? u"The directory is not empty." : access_denied);
            }
        } else if (!r.quiet) {
            // rd would ask; in a hidden window nobody answers, and nothing is removed.
            out << to_text(*path) << ", Are you sure (Y/N)? \n";
            fail(1, u"No answer: nothing was removed.");
        } else if (remove_tree(at.folder.get(), at.name) != 0) {
            // What could not be removed (a mount inside is never entered) is reported,
            // and rd fails. Windows' rd would still end with 0 here, hiding what was left.
            fail(5, access_denied);
        }
    }
    return exit_code;
}

int run_regsvr32(const sandbox::machine& m, const regsvr32_request& r, std::ostream& out, std::ostream& err) {
    sandbox::registry store(m.registry_file());
    const auto key = *sandbox::parse_key_path(sandbox::registered_servers_key);
    for (const auto& file : r.files) {
        const located at = m.locate(file);
        if (!at.reached() || at.what != located::kind::file) {
            if (!r.silent)
                err << "LoadLibrary(\"" << file << "\") failed - The specified module could not be found.\n";
            return 3;
        }
        const text name = windows_text(m, at.linux_path);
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
