#include "installer/held_folders.h"

namespace quendo {

folder_handle* held_folders::open(const text& relative) {
    while (!open_.empty() && !relative.starts_with(open_.back().first)) open_.pop_back();
    if (open_.empty()) open_.emplace_back(text(), os_.open_folder(root_));
    while (open_.back().first != relative) {
        const text& above = open_.back().first;
        const auto end = relative.find(u'\\', above.size());
        const text level = relative.substr(0, end + 1);
        folder_handle* parent = open_.back().second.get();
        const auto entry =
            parent ? parent->find(level.substr(above.size(), end - above.size())) : std::nullopt;
        open_.emplace_back(level, entry && entry->is_folder ? os_.open_folder(root_ + level) : nullptr);
    }
    return open_.back().second.get();
}

}  // namespace quendo
