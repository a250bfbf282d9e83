// Whole-file copies and tree removal for the emulated commands, with the kernel doing
// the copying (copy_file_range, else sendfile), never a byte loop of ours.
#pragma once

#include <string>

#include "platform/sandbox/beneath.h"

namespace quendo::wincmd {

using sandbox::descriptor;

enum class copy_result { copied, source_unreadable, target_unwritable, target_in_use, same_file };

// Where one file's copy goes: the name in the open target folder, and what an existing
// file there may be replaced by.
struct copy_target {
    int folder = -1;
    const char* name = nullptr;
    // Where the replacement of an existing file is written before it takes the file's
    // place (the machine's tmp/); the target folder itself when this is -1 or lies on
    // another file system.
    int temporary_folder = -1;
    // xcopy's /r: a read-only file is replaced too.
    bool read_only_replaced = false;
};

// Copies one file's contents and modification time, the source named in its open folder
// (a link followed on the Linux side, never on the machine's own drive: `source_how`),
// onto the target (made or replaced), so that nothing is looked up from the root per
// file. A target that is new (in a folder the copy made, it always is) costs no look
// before it is made. The copy can be written to, as xcopy leaves it, whatever the source's
// read-only state.
// An existing target is replaced by a new file, never written into: a hard link to it
// elsewhere keeps its contents. A symbolic link at the target is replaced the same way,
// never written through (Windows would write through a link; the removal never follows
// one, and would leave behind what was written through it). A target that is the source
// itself (a hard link, or the same path) is refused before anything is written; one that
// cannot be written to (read-only without /r, another's) stays as it is, as does one
// that is a mount. One that another program holds (file_in_use.h) stays as it is, in use.
copy_result copy_file_at(int source_folder, const char* source_name, sandbox::resolution source_how,
                         const copy_target& to);

// Removes the folder `name` of the open folder `parent` with everything in it, never
// following a symbolic link out of it and never descending into a folder on another
// device or mount (Windows' rd would empty a mounted folder, the emulator leaves it
// whole); goes on past what cannot be removed. The folder itself is opened by the one
// resolver: a link or a mount there is left as it is. The number of entries left behind.
int remove_tree(int parent, const std::string& name);

}  // namespace quendo::wincmd
