/*
 * Holds the machine's environment as NAME=value text entries. default_environment gives the
 * contents of a new file, read_environment reads one through open_own_file and parse_environment
 * splits it into lines. find_environment_value and environment_value look a name up in the parsed
 * entries without regard to case.
 */
#include "platform/sandbox/environment_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/run_time_error.h"
#include "platform/sandbox/own_files.h"

namespace quendo::sandbox {

std::string_view default_environment() {
    return "ALLUSERSPROFILE=C:\\Documents and Settings\\All Users\n"
           "APPDATA=C:\\Documents and Settings\\setup\\Application Data\n"
           "CLIENTNAME=Console\n"
           "CommonProgramFiles=C:\\Program Files\\Common Files\n"
           "COMPUTERNAME=QUENDO-PC\n"
           "ComSpec=C:\\WINDOWS\\system32\\cmd.exe\n"
           "FP_NO_HOST_CHECK=NO\n"
           "HOMEDRIVE=C:\n"
           "HOMEPATH=\\Documents and Settings\\setup\n"
           "LOGONSERVER=\\\\QUENDO-PC\n"
           "NUMBER_OF_PROCESSORS=2\n"
           "OS=Windows_NT\n"
           "Path=C:\\WINDOWS\\system32;C:\\WINDOWS;C:\\WINDOWS\\System32\\Wbem\n"
           "PATHEXT=.COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH\n"
           "PROCESSOR_ARCHITECTURE=x86\n"
           "PROCESSOR_IDENTIFIER=x86 Family 6 Model 15 Stepping 11, GenuineIntel\n"
           "PROCESSOR_LEVEL=6\n"
           "PROCESSOR_REVISION=0f0b\n"
           "ProgramFiles=C:\\Program Files\n"
           "SESSIONNAME=Console\n"
           "SystemDrive=C:\n"
           "SystemRoot=C:\\WINDOWS\n"
           "TEMP=C:\\Documents and Settings\\setup\\Local Settings\\Temp\n"
           "TMP=C:\\Documents and Settings\\setup\\Local Settings\\Temp\n"
           "USERDOMAIN=QUENDO-PC\n"
           "USERNAME=setup\n"
           "USERPROFILE=C:\\Documents and Settings\\setup\n"
           "windir=C:\\WINDOWS\n";
}

std::vector<text> parse_environment(std::string_view contents) {
    std::vector<text> entries;
    while (!contents.empty()) {
        auto end = contents.find('\n');
        auto line = contents.substr(0, end);
        // A last line with no newline is still taken.
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        // Lines ended by CR LF are accepted too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) entries.push_back(from_utf8(line));
    }
    return entries;
}

std::vector<text> read_environment(const std::filesystem::path& file) {
    const int fd = open_own_file(file, O_RDONLY);
    if (fd < 0 && is_crossing(errno)) refuse_link(file, errno);
    std::string contents;
    if (fd < 0) {
        // Only a missing file is an empty environment: one that cannot be read would
        // leave the machine without its Program Files and its interpreter.
        if (errno != ENOENT) raise(error_number::path_file_access, from_utf8(file.native()));
        return {};
    }
    char block[8192];
    ssize_t n;
    // EINTR reads again; n ends as 0 at the end of the file or negative on another error.
    while ((n = ::read(fd, block, sizeof block)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) contents.append(block, static_cast<std::size_t>(n));
    ::close(fd);
    if (n < 0) raise(error_number::path_file_access, from_utf8(file.native()));
    return parse_environment(contents);
}

std::optional<text> find_environment_value(const std::vector<text>& entries, text_view name) {
    for (const auto& entry : entries) {
        // A name may itself begin with "=" (as the per-drive folders of Windows do).
        const auto equals = entry.find(u'=', 1);
        if (equals == text::npos) continue;
        // The first entry of a name wins; later duplicates are not seen.
        if (equal_ignoring_case(text_view(entry).substr(0, equals), name)) return entry.substr(equals + 1);
    }
    return std::nullopt;
}

text environment_value(const std::vector<text>& entries, text_view name) {
    // A missing name and an empty value both give empty text.
    return find_environment_value(entries, name).value_or(text());
}

}  // namespace quendo::sandbox
