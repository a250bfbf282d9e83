// The folders of a walk over a package's entries, held open from the walk's root down to
// the current one. The entries come folder by folder, a subfolder's between its parent's
// (as package_files lists them), so each folder is opened once.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

class held_folders {
public:
    // `root` ends in "\".
    held_folders(services& os, const text& root) : os_(os), root_(root) {}

    // The folder `relative` (empty or ending in "\") below the root; null where it is
    // missing. Each folder is opened from the one above it as folder_handle::open_folder
    // opens it: one that is a link (or, on the machine's own drive, a mount) is not entered.
    folder_handle* open(const text& relative);

private:
    services& os_;
    const text& root_;
    // Folders relative to the root, each within the one before; null where missing.
    std::vector<std::pair<text, std::unique_ptr<folder_handle>>> open_;
};

}  // namespace quendo
