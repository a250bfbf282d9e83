// A folder of the sandbox machine read as Windows shows it, through its open descriptor:
// files and folders only. On the machine's own drive a link or an entry on another mount
// is neither (no level of the drive is one); on the Linux side (Z:) a link shows as what
// it points to, as xcopy reads a folder, and a link to nothing not at all.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/sandbox/beneath.h"
#include "platform/services.h"

namespace quendo::sandbox {

// The files and folders of the open folder `descriptor` (open for reading), which this
// closes, by the drive's rule `how`.
std::vector<folder_entry> read_folder(int descriptor, resolution how);

// A folder held open by its descriptor: a name is one look when it is there as written;
// a name that is not is looked for in the folder's listing, read once.
class held_folder : public folder_handle {
public:
    held_folder(int descriptor, resolution how);
    // A folder opened beneath another without crossing a mount: it lies where that one does.
    held_folder(int descriptor, resolution how, std::optional<place> where)
        : descriptor_(descriptor), how_(how), place_(where) {}
    ~held_folder() override;
    held_folder(const held_folder&) = delete;
    held_folder& operator=(const held_folder&) = delete;

    std::optional<folder_entry> find(const text& name) override;
    std::unique_ptr<file_reading> open_file(const text& name) override;
    std::vector<folder_entry> names(const std::function<bool(const text&)>& known_file) override;
    std::vector<folder_entry> contents() override;
    std::unique_ptr<folder_handle> open_folder(const text& name) override;

private:
    std::vector<folder_entry> listing(const std::function<bool(const text&)>* known_file);

    int descriptor_;
    resolution how_;
    std::optional<place> place_;  // on the machine's own drive: where its entries must lie
    // By folded name, the first in name order of those that fold alike.
    std::optional<std::unordered_map<text, folder_entry>> listing_;
};

}  // namespace quendo::sandbox
