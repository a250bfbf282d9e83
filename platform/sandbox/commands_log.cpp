/*
 * Keeps the machine's command log: log_command appends a line of time, a fixed-width outcome and
 * the command line in one write, and returns where the line starts with its head. log_outcome
 * later reads that head back at the offset and rewrites only the outcome field when it still
 * matches. log_line_reference and find_log_line turn a log_line into "offset head" text and back,
 * so a started program can find its line.
 */
#include "platform/sandbox/commands_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/clock_text.h"
#include "platform/sandbox/own_files.h"

namespace quendo::sandbox {

namespace {

// The outcome is padded to a fixed width so it can be replaced in place.
constexpr std::size_t outcome_width = 12;

// Cuts to 12 bytes and pads with spaces: "exit 0" gets six spaces, so a new outcome never shifts
// the command line after it.
std::string padded(std::string_view outcome) {
    std::string out(outcome.substr(0, outcome_width));
    out.resize(outcome_width, ' ');
    return out;
}

// A line stays one line: control characters of a command line are shown as \xNN.
std::string printable(text_view command_line) {
    std::string out;
    for (char c : to_utf8(command_line)) {
        // UTF-8 bytes of other characters are 0x80 or above and pass unchanged; a newline becomes
        // \x0A.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<log_line> log_command(const std::filesystem::path& file, text_view command_line,
                                    std::string_view outcome) {
    const std::string head = to_utf8(date_and_time_text(local_clock())) + "  ";
    const std::string line = head + padded(outcome) + "  " + printable(command_line) + "\n";
    const int fd = open_own_file(file, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0 && is_crossing(errno)) refuse_link(file, errno);
    if (fd < 0) return std::nullopt;
    // One write: lines of programs started at the same moment never interleave.
    const ssize_t written = ::write(fd, line.data(), line.size());
    // After an O_APPEND write the offset is this line's end; less its size, its start.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size()) || end < 0) return std::nullopt;
    return log_line{file, static_cast<long long>(end) - static_cast<long long>(line.size()),
                    head + padded(outcome)};
}

void log_outcome(const log_line& line, std::string_view outcome) {
    const int fd = open_own_file(line.file, O_RDWR);
    if (fd < 0) return;
    std::string found(line.head.size(), '\0');
    // A log cut or rewritten since leaves other bytes at the offset, and then nothing is written.
    if (::pread(fd, found.data(), found.size(), line.offset) == static_cast<ssize_t>(found.size()) &&
        found == line.head) {
        const std::string field = padded(outcome);
        // The outcome field is the last 12 bytes of the head.
        const auto at = line.offset + static_cast<long long>(line.head.size() - outcome_width);
        [[maybe_unused]] auto ignored = ::pwrite(fd, field.data(), field.size(), at);
    }
    ::close(fd);
}

std::string log_line_reference(const log_line& line) { return std::to_string(line.offset) + " " + line.head; }

std::optional<log_line> find_log_line(const std::filesystem::path& file, std::string_view reference) {
    const auto blank = reference.find(' ');
    // A blank first means no offset digits.
    if (blank == 0 || blank == std::string_view::npos) return std::nullopt;
    long long offset = 0;
    for (char c : reference.substr(0, blank)) {
        // Digits only, and the check keeps offset * 10 + 9 within long long.
        if (c < '0' || c > '9' || offset > (LLONG_MAX - 9) / 10) return std::nullopt;
        offset = offset * 10 + (c - '0');
    }
    return log_line{file, offset, std::string(reference.substr(blank + 1))};
}

}  // namespace quendo::sandbox
