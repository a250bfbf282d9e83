#include "installer/program_files_folder.h"

#include "platform/environment_scan.h"

namespace quendo {

namespace {
constexpr text_view program_files = u"\\Program Files\\";
}  // namespace

text program_files_folder_in(text_view entry) {
    const long at = instr(entry, program_files);
    if (at == 0) return {};
    const text shortened = left(entry, at + len(program_files) - 1);
    const long colon = instr(shortened, u":");
    // The drive letter stands right before the ":"; a ":" at 1 or 2 leaves no room for
    // a variable name, an "=" and a drive letter.
    if (colon <= 2) return {};
    return mid(shortened, colon - 1);
}

text program_files_folder(services& os) {
    const text folder = first_in_environment(os, program_files_folder_in);
    return folder.empty() ? text(u"C:\\") : folder;
}

}  // namespace quendo
