/*
 * Translates between Windows paths and their Linux places, and matches names the way Windows
 * compares them. find_name tries the exact name first and only then reads the whole folder,
 * picking the lowest matching name by byte order. machine_paths resolves path texts against the
 * working folder and maps Linux paths back to C: or Z:. located::open opens the entry that
 * machine::locate found.
 */
#include "platform/sandbox/machine_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "platform/absolute_path.h"

namespace quendo::sandbox {

namespace fs = std::filesystem;

std::optional<std::string> find_name(int folder, const std::string& name, int& error) {
    error = 0;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a link with this name count as present, whatever it points to.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
    // A name longer than any the file system holds is not there in any case either.
    if (errno == ENAMETOOLONG || name.size() > NAME_MAX) return std::nullopt;
    if (errno != ENOENT) {
        error = errno;
        return std::nullopt;
    }
    const descriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.get() < 0) {
        error = errno;
        return std::nullopt;
    }
    const text wanted = fold_case(from_utf8(name));
    std::optional<std::string> best;
    const bool whole = read_names(listing.get(), [&](std::string_view found, unsigned char) {
        // Names not below the current best are skipped before folding, so "ABC" wins over "Abc"
        // because 'B' sorts before 'b'.
        if (best && found >= *best) return;
        if (fold_case(from_utf8(found)) == wanted) best = std::string(found);
    });
    // A failed read reports errno rather than a partial answer.
    if (!whole) {
        error = errno;
        return std::nullopt;
    }
    return best;
}

int located::open(int flags, mode_t mode) const {
    // A root has an empty name, so the already-resolved folder opens itself through ".".
    if (name.empty()) return open_at(folder.get(), ".", flags, resolution::followed, mode);
    return open_at(folder.get(), name, flags, how, mode);
}

machine_paths::machine_paths(const fs::path& machine_folder)
    : drive_c_(fs::weakly_canonical(fs::absolute(machine_folder)) / "drive_c") {}

windows_path machine_paths::working_folder() const {
    std::error_code ec;
    auto cwd = fs::current_path(ec);
    // If the working folder cannot be read, it counts as the Linux root, which is Z:\.
    if (ec) cwd = "/";
    return to_windows(cwd);
}

std::optional<windows_path> machine_paths::absolute(text_view path) const {
    // The utility's paths are nearly all absolute: those spare a getcwd and its conversion.
    if (is_drive_rooted(path)) return absolute_path(path, windows_path{});
    return absolute_path(path, working_folder());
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
