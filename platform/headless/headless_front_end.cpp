#include "platform/headless/headless_front_end.h"

namespace quendo {

void headless_front_end::show_message(const text& message) {
    messages_.push_back(message);
    log_.write(u"message", message);
}

}  // namespace quendo
