// The new edition's shortcuts on the user's desktop: the program shortcut for every
// edition, the papers and reports folders for the tiers "M" and "S".
#pragma once

#include "installer/install_progress.h"
#include "model/editions.h"
#include "platform/services.h"

namespace quendo {

// Saves the shortcuts of edition `chosen` installed in `install_dir` (ending in "\"),
// each on a fresh shell object, telling `progress` after each save. Link names are the
// code followed by "程序", "试卷" or "报告" and ".lnk"; a shortcut of the same name is
// replaced. The icon is the distribution folder's.
void make_desktop_shortcuts(services& os, const edition& chosen, const text& install_dir,
                            const text& distribution_folder, install_progress& progress);

}  // namespace quendo
