// Files made whole or not at all: written under a temporary name, then put in place in
// one step, so that no reader and no crash ever sees half a file.
//
// A temporary file is named ".~tmp-" and sixteen hexadecimal digits, whatever file it
// becomes (so it fits wherever that file's name fits), is made new (O_EXCL: nothing found
// under that name, a link least of all, is ever written into), and is held under an
// flock while its maker lives. One that a killed process left behind is known by its
// free lock, and the machine's next command clears it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace quendo::sandbox {

// Makes a new temporary file in the open folder `folder`, locked; its descriptor, open for
// writing (the lock goes with the last descriptor of it), with the name in `name`; -1 and
// errno when none can be made.
int make_temporary_file(int folder, mode_t mode, std::string& name);

// Whether a name is a temporary file's: ours, or the emulator's of before (the name of the
// file it replaced, ".~copy-" and eight hexadecimal digits, left in the folder itself).
bool is_temporary_name(std::string_view name);

// Removes the temporary file `name` of the open folder `folder` when no living process
// holds it; whether it did.
bool clear_when_abandoned(int folder, const std::string& name);

// Removes every temporary file of the open folder `folder` (open for reading) that no
// living process holds.
void clear_abandoned_temporaries(int folder);

enum class existing_file {
    replaced,  // the new file takes its place
    kept,      // the new file is dropped: a file that appeared meanwhile stays
};

// Writes `bytes` to a temporary file in the open folder `temporary_folder` and puts it at
// `name` in the open folder `folder`; when the two lie on different file systems, the
// temporary file goes beside it instead. 0 when done (also when an existing file was
// kept), else the errno of the step that failed. The temporary file is gone either way.
int write_whole_file(int temporary_folder, int folder, const std::string& name, std::string_view bytes,
                     existing_file existing);

}  // namespace quendo::sandbox
