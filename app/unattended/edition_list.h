// The /list of the unattended mode: what a script needs to know about one PC.
#pragma once

#include "platform/headless/line_output.h"
#include "platform/services.h"

namespace quendo {

// One line per edition, in catalogue order, fields separated by tabs: code, caption,
// "yes" or "no" for its package folder in the distribution folder, then for each folder
// its installation record names: the folder, the record's install stamp, and "yes" or
// "no" for the folder being there (a record whose folder was deleted by hand shows).
// A backslash, tab, carriage return or line feed inside a field is written "\\", "\t",
// "\r" or "\n", so that no record can end a field or add a line.
void write_edition_list(services& os, line_output& out);

}  // namespace quendo
