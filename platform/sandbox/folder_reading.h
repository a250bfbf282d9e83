// A folder of the sandbox machine read as Windows shows it, through its open descriptor:
// files and folders only (a link or a device has no Windows counterpart here).
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/services.h"

namespace quendo::sandbox {

// The files and folders of the open folder `descriptor`, which this closes.
std::vector<folder_entry> read_folder(int descriptor);

// A folder held open by its descriptor: a name is one fstatat when it is there as
// written; a name that is not is looked for in the folder's listing, read once.
class held_folder : public folder_handle {
public:
    explicit held_folder(int descriptor) : descriptor_(descriptor) {}
    ~held_folder() override;
    held_folder(const held_folder&) = delete;
    held_folder& operator=(const held_folder&) = delete;

    std::optional<folder_entry> find(const text& name) override;

private:
    int descriptor_;
    // By folded name, the first in name order of those that fold alike.
    std::optional<std::unordered_map<text, folder_entry>> listing_;
};

}  // namespace quendo::sandbox
