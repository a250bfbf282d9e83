/*
 * Keeps a stack of open folders from the root down: each call pops back to the nearest held
 * ancestor of the requested folder, then opens each further level from its parent.
 */
#include "installer/held_folders.h"

namespace quendo {

folder_handle* held_folders::open(const text& relative) {
    while (!open_.empty() && !relative.starts_with(open_.back().first)) open_.pop_back();
    if (open_.empty()) open_.emplace_back(text(), os_.open_folder(root_));
    while (open_.back().first != relative) {
        const text& above = open_.back().first;
        const auto end = relative.find(u'\\', above.size());
        text level = relative.substr(0, end + 1);
        folder_handle* parent = open_.back().second.get();
        // Below a missing parent, each child stays null.
        auto folder = parent ? parent->open_folder(level.substr(above.size(), end - above.size())) : nullptr;
        open_.emplace_back(std::move(level), std::move(folder));
    }
    return open_.back().second.get();
}

}  // namespace quendo
