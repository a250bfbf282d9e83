/*
 * Tries a non-blocking exclusive flock: EWOULDBLOCK means another lock is held, any other failure
 * counts as not held.
 */
#include "platform/sandbox/file_in_use.h"

#include <sys/file.h>

#include <cerrno>

namespace quendo::sandbox {

bool held_without_sharing(int file) {
    int rc;
    do {
        rc = ::flock(file, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return errno == EWOULDBLOCK;
    ::flock(file, LOCK_UN);  // the look takes nothing
    return false;
}

}  // namespace quendo::sandbox
