#include "platform/headless/line_output.h"

namespace quendo {

stream_output::~stream_output() {
    if (owned_) std::fclose(stream_);
}

void stream_output::write_line(text_view line) {
    const std::string bytes = to_utf8(line) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stream_);
    std::fflush(stream_);
}

}  // namespace quendo
