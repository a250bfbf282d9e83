#include "platform/sandbox/machine_paths.h"

#include <sys/stat.h>

#include <string>

namespace quendo::sandbox {

namespace fs = std::filesystem;

namespace {

bool entry_exists(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

std::optional<fs::path> find_entry(const fs::path& folder, text_view name) {
    const fs::path exact = folder / to_utf8(name);
    if (entry_exists(exact)) return exact;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    const text wanted = fold_case(name);
    std::optional<fs::path> best;
    for (const auto& entry : it) {
        const auto found = entry.path().filename();
        if (fold_case(from_utf8(found.native())) != wanted) continue;
        if (!best || found.native() < best->filename().native()) best = entry.path();
    }
    return best;
}

machine_paths::machine_paths(const fs::path& machine_folder)
    : drive_c_(fs::weakly_canonical(fs::absolute(machine_folder)) / "drive_c") {}

windows_path machine_paths::working_folder() const {
    std::error_code ec;
    auto cwd = fs::current_path(ec);
    if (ec) cwd = "/";
    return to_windows(cwd);
}

std::optional<windows_path> machine_paths::absolute(text_view path) const {
    // The utility's paths are nearly all absolute: those spare a getcwd and its conversion.
    if (is_fully_qualified(path)) return absolute_path(path, windows_path{});
    return absolute_path(path, working_folder());
}

std::optional<fs::path> machine_paths::to_linux(text_view path) const {
    auto absolute_form = absolute(path);
    if (!absolute_form) return std::nullopt;
    return to_linux(*absolute_form);
}

std::optional<fs::path> machine_paths::to_linux(const windows_path& path) const {
    fs::path at;
    if (path.drive == u'C')
        at = drive_c_;
    else if (path.drive == u'Z')
        at = "/";
    else
        return std::nullopt;
    // A path that exists as written is what the lookup below would find name by name
    // (each name is first looked for as written): one look instead of one per name,
    // which counts when a whole tree is listed.
    fs::path as_written = at;
    for (const auto& name : path.names) as_written /= to_utf8(name);
    if (!path.names.empty() && entry_exists(as_written)) return as_written;
    bool looking = true;
    for (const auto& name : path.names) {
        if (looking) {
            if (auto found = find_entry(at, name)) {
                at = *found;
                continue;
            }
            looking = false;
        }
        at /= to_utf8(name);
    }
    return at;
}

windows_path machine_paths::to_windows(const fs::path& linux_path) const {
    const fs::path p = fs::absolute(linux_path).lexically_normal();
    windows_path out;
    fs::path below = p.lexically_relative(drive_c_);
    if (!below.empty() && *below.begin() != "..") {
        out.drive = u'C';
    } else {
        out.drive = u'Z';
        below = p.relative_path();
    }
    for (const auto& part : below) {
        if (part.empty() || part == ".") continue;
        out.names.push_back(from_utf8(part.native()));
    }
    out.names_folder = out.names.empty();
    return out;
}

}  // namespace quendo::sandbox
