#include "platform/progress_watch.h"

#include <algorithm>
#include <optional>

namespace quendo {

progress_watch::progress_watch(std::chrono::seconds bound, std::function<footprint()> look,
                               std::function<void()> give_up, std::unique_ptr<watch_thread> thread)
    : bound_(bound), look_(std::move(look)), give_up_(std::move(give_up)), thread_(std::move(thread)) {
    thread_->start([this] { watch(); });
}

void progress_watch::watch() {
    // A few looks within the bound: a stall is seen soon after the bound, at little cost.
    // (A fifth counted in milliseconds: in whole seconds it would be cut down.)
    const auto every =
        std::clamp<std::chrono::milliseconds>(std::chrono::milliseconds(bound_) / 5,
                                              std::chrono::milliseconds(50), std::chrono::milliseconds(5000));
    // The first look waits for the first pause too: a copy that ends within it (most do)
    // costs no walk of its folder, which its end would otherwise wait for.
    std::optional<footprint> last;
    auto since = std::chrono::steady_clock::now();
    while (!thread_->stopped_within(every)) {
        const auto now = std::chrono::steady_clock::now();
        if (const auto print = look_(); print != last) {
            last = print;
            since = now;
        } else if (now - since >= bound_) {
            gave_up_ = true;
            give_up_();
            return;
        }
    }
}

}  // namespace quendo
