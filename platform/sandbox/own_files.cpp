/*
 * Opens the machine's own files beneath their folder and turns link and mount refusals into
 * run-time error 75. Each refusal builds its message from error 75's description, the named file
 * or level, and a message chosen by the error.
 */
#include "platform/sandbox/own_files.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/run_time_error.h"
#include "platform/sandbox/beneath.h"

namespace quendo::sandbox {

namespace {

[[noreturn]] void refuse(text_view what, int error) {
    const int number = static_cast<int>(error_number::path_file_access);
    // EXDEV gets the mount message; any other error gets the link message.
    throw run_time_error(number, error_description(number) + u"：" + text(what) +
                                     (error == EXDEV ? u" 是挂载点，沙盒机器不跨越挂载点读写"
                                                     : u" 是链接，沙盒机器不经由链接读写"));
}

}  // namespace

int open_own_file(const std::filesystem::path& file, int flags, mode_t mode) {
    // The parent folder is opened as its path names it; only the last name is resolved beneath it.
    const descriptor folder(::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return -1;
    return open_at(folder.get(), file.filename().native(), flags, resolution::beneath, mode);
}

void refuse_link(const std::filesystem::path& file, int error) { refuse(from_utf8(file.native()), error); }

void refuse_crossing(text_view level, int error) { refuse(level, error); }

void refuse_crossings(const located& at) {
    // When not reached, only link and mount errors are refused; others such as ENOENT return for
    // the caller to handle.
    if (!at.reached()) {
        if (is_crossing(at.error)) refuse_crossing(at.level, at.error);
        return;
    }
    if (at.what == located::kind::link) refuse_crossing(at.level, ELOOP);
    if (at.what == located::kind::mount) refuse_crossing(at.level, EXDEV);
}

}  // namespace quendo::sandbox
