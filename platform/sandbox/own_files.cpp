#include "platform/sandbox/own_files.h"

#include <fcntl.h>

#include "platform/run_time_error.h"

namespace quendo::sandbox {

int open_own_file(const std::filesystem::path& file, int flags, mode_t mode) {
    return ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

void refuse_link(const std::filesystem::path& file) {
    throw run_time_error(static_cast<int>(error_number::path_file_access),
                         error_description(static_cast<int>(error_number::path_file_access)) + u"：" +
                             from_utf8(file.native()) + u" 是链接，沙盒机器不经由链接读写它自己的文件");
}

}  // namespace quendo::sandbox
