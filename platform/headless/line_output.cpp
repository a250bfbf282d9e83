/*
 * Writes each line as UTF-8 with "\n" and flushes it, keeping only the first failure's reason,
 * taken from errno when it was set.
 */
#include "platform/headless/line_output.h"

#include <cerrno>
#include <cstring>

namespace quendo {

stream_output::~stream_output() {
    if (owned_) std::fclose(stream_);
}

void stream_output::write_line(text_view line) {
    const std::string bytes = to_utf8(line) + "\n";
    // Cleared first so that a failure that sets no errno gets the fixed text, not the code of some
    // earlier call.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size();
    if ((std::fflush(stream_) != 0 || !written) && !failure_)
        failure_ = errno != 0 ? from_utf8(std::strerror(errno)) : text(u"write error");
}

}  // namespace quendo
