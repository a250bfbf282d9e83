#include "platform/clock_text.h"

#include <ctime>

namespace quendo {

namespace {

text two_digits(int n) {
    return {static_cast<char16_t>(u'0' + n / 10 % 10), static_cast<char16_t>(u'0' + n % 10)};
}

}  // namespace

clock_reading local_clock() {
    // std::localtime answers in one buffer for the whole process: every reader of the
    // clock runs on the utility's one thread.
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
}

text date_text(const clock_reading& t) {
    return decimal(t.year) + u"-" + two_digits(t.month) + u"-" + two_digits(t.day);
}

text time_text(const clock_reading& t) {
    return two_digits(t.hour) + u":" + two_digits(t.minute) + u":" + two_digits(t.second);
}

text date_and_time_text(const clock_reading& t) { return date_text(t) + u" " + time_text(t); }

}  // namespace quendo
