#include "installer/program_files_folder.h"

namespace quendo {

namespace {
constexpr text_view program_files = u"\\Program Files\\";
constexpr long environment_entries_scanned = 28;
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
    text folder;
    for (long n = 1; n <= environment_entries_scanned && folder.empty(); ++n)
        folder = program_files_folder_in(os.env_entry(n));
    return folder.empty() ? text(u"C:\\") : folder;
}

}  // namespace quendo
