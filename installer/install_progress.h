// What an installation run tells while it works: the install form ticks its three
// boxes by it.
#pragma once

#include "model/run_progress.h"

namespace quendo {

// The steps of an installation as they happen, for a caller that shows them; by
// default nothing is shown.
class install_progress : public run_progress {
public:
    // The folder the edition goes to, ending in "\", before anything is checked or made.
    virtual void folder_chosen(const text& install_dir) { (void)install_dir; }
    // The record is written, the folder made and the copy started; it is awaited next.
    virtual void copy_started() {}
    // The copy is not whole: no shortcut follows.
    virtual void copy_not_whole() {}
    // One more desktop shortcut saved.
    virtual void shortcut_saved() {}
};

}  // namespace quendo
