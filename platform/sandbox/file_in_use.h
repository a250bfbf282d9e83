// The sandbox machine's file in use: what Windows refuses with a sharing violation, a
// file that a running program holds open without sharing it, the machine plays with a
// lock. A file on which another open file holds an flock lock (shared or exclusive) is
// in use: the emulator's copy does not write it over, and the utility's look says so.
// Hold one from a shell with `flock "$file" sleep 600`.
#pragma once

namespace quendo::sandbox {

// Whether another open file holds a lock on the open file `file`.
bool held_without_sharing(int file);

}  // namespace quendo::sandbox
