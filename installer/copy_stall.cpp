/*
 * Parses QUENDO_COPY_STALL_SECONDS as plain decimal digits, takes 300 seconds for any other value,
 * and puts the bound into the stall message.
 */
#include "installer/copy_stall.h"

namespace quendo {

namespace {

constexpr std::chrono::seconds default_bound{300};
constexpr long long longest_bound = 86400;

}  // namespace

std::chrono::seconds copy_stall_bound(services& os) {
    const text value = os.env_value(u"QUENDO_COPY_STALL_SECONDS");
    // Five digits at most, so 99999 is the largest sum and cannot overflow; anything above 86400
    // still falls back at the end.
    if (value.empty() || value.size() > 5) return default_bound;
    long long seconds = 0;
    for (const char16_t c : value) {
        if (c < u'0' || c > u'9') return default_bound;
        seconds = seconds * 10 + (c - u'0');
    }
    return seconds >= 1 && seconds <= longest_bound ? std::chrono::seconds(seconds) : default_bound;
}

text copy_stalled_message(std::chrono::seconds bound) {
    return u"软件包复制停滞，已停止，安装未完成（" + decimal(bound.count()) + u" 秒内没有写入任何文件）";
}

}  // namespace quendo
