/*
 * Builds the bytes of a Shell Link file for a local target, and reads the UTF-16 local path back
 * out of such bytes. shell_link_bytes writes the fixed header, then the LinkInfo block made by
 * link_info, an optional icon location string and the terminal block. shell_link_target walks the
 * same layout with number_at, which refuses any read past the end. to_ansi supplies the ANSI copy
 * of the target path through iconv, and filetime converts Unix times for the header's time fields.
 */
#include "platform/sandbox/shell_link.h"

#include <iconv.h>

#include <array>
#include <optional>

namespace quendo::sandbox {

namespace {

// LinkFlags
constexpr std::uint32_t has_link_info = 0x02;
constexpr std::uint32_t has_icon_location = 0x40;
constexpr std::uint32_t is_unicode = 0x80;

// LinkInfoFlags
constexpr std::uint32_t volume_id_and_local_base_path = 0x01;
constexpr std::uint32_t drive_fixed = 3;
// A fixed serial number, written into the VolumeID of every link made here.
constexpr std::uint32_t volume_serial = 0x5155454E;

// Copied byte for byte right after HeaderSize by shell_link_bytes.
constexpr std::array<unsigned char, 16> link_clsid{0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                   0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Little-endian, low byte first; only the low 16 bits of `v` are kept.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void put64(std::string& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}
// Each UTF-16 unit becomes two bytes, with no terminator added.
void put_utf16(std::string& out, text_view s) {
    for (char16_t c : s) put16(out, c);
}

// Offsets are counted from the start of LinkInfo. For "C:\a": the volume is 0x11 bytes, so the
// path is at 0x35; the 5-byte ANSI path puts the suffix at 0x3A and the UTF-16 path at 0x3B; 10
// bytes later the UTF-16 suffix is at 0x45, and the size is 0x47.
std::string link_info(text_view local_path) {
    constexpr std::uint32_t header_size = 0x24;  // with the UTF-16 offsets
    std::string volume;
    put32(volume, 0x11);  // VolumeIDSize: the four fields and an empty label
    put32(volume, drive_fixed);
    put32(volume, volume_serial);
    put32(volume, 0x10);  // VolumeLabelOffset
    volume += '\0';

    // to_ansi may turn characters into '?', so only the UTF-16 copy keeps the exact path, and that
    // is the one shell_link_target reads.
    const std::string ansi_path = to_ansi(local_path) + '\0';
    const std::string ansi_suffix(1, '\0');
    std::string unicode_path;
    put_utf16(unicode_path, local_path);
    put16(unicode_path, 0);
    std::string unicode_suffix;
    put16(unicode_suffix, 0);

    const std::uint32_t volume_at = header_size;
    const std::uint32_t path_at = volume_at + static_cast<std::uint32_t>(volume.size());
    const std::uint32_t suffix_at = path_at + static_cast<std::uint32_t>(ansi_path.size());
    const std::uint32_t unicode_path_at = suffix_at + static_cast<std::uint32_t>(ansi_suffix.size());
    const std::uint32_t unicode_suffix_at = unicode_path_at + static_cast<std::uint32_t>(unicode_path.size());
    const std::uint32_t size = unicode_suffix_at + static_cast<std::uint32_t>(unicode_suffix.size());

    std::string out;
    put32(out, size);
    put32(out, header_size);
    put32(out, volume_id_and_local_base_path);
    put32(out, volume_at);
    put32(out, path_at);
    put32(out, 0);  // CommonNetworkRelativeLinkOffset
    put32(out, suffix_at);
    put32(out, unicode_path_at);
    put32(out, unicode_suffix_at);
    out += volume + ansi_path + ansi_suffix + unicode_path + unicode_suffix;
    return out;
}

// The little-endian number of `width` bytes at `at`; nothing past the end.
std::optional<std::uint32_t> number_at(std::string_view bytes, std::size_t at, std::size_t width) {
    // Testing `at` first keeps `bytes.size() - at` from wrapping, and no `at + width` sum can
    // overflow.
    if (at > bytes.size() || bytes.size() - at < width) return std::nullopt;
    std::uint32_t value = 0;
    // The last byte is read first, so the first byte ends up lowest: 4C 00 00 00 gives 0x4C.
    for (std::size_t k = width; k-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

}  // namespace

text shell_link_target(std::string_view bytes) {
    constexpr std::uint32_t has_id_list = 0x01;
    constexpr std::size_t header_size = 0x4C;
    const auto flags = number_at(bytes, 0x14, 4);
    // A short input gives nullopt, which never equals 0x4C, so it is refused.
    if (number_at(bytes, 0, 4) != header_size || !flags || !(*flags & has_link_info)) return {};
    std::size_t info_at = header_size;
    if (*flags & has_id_list) {
        const auto id_list_size = number_at(bytes, info_at, 2);
        if (!id_list_size) return {};
        // The IDList is a 2-byte size followed by that many bytes, and LinkInfo comes after it.
        info_at += 2 + *id_list_size;
    }
    const auto info_size = number_at(bytes, info_at, 4);
    const auto info_header_size = number_at(bytes, info_at + 4, 4);
    const auto info_flags = number_at(bytes, info_at + 8, 4);
    const auto unicode_path_at = number_at(bytes, info_at + 0x1C, 4);
    // A LinkInfo header under 0x24 bytes has no UTF-16 path offset at 0x1C, as link_info's own
    // 0x24 header shows.
    if (!info_size || !info_header_size || *info_header_size < 0x24 || !info_flags ||
        !(*info_flags & volume_id_and_local_base_path) || !unicode_path_at || *unicode_path_at >= *info_size)
        return {};
    text path;
    // The path must end with a zero unit inside LinkInfo; running past its end gives an empty
    // text.
    for (std::size_t at = info_at + *unicode_path_at; at < info_at + *info_size; at += 2) {
        const auto unit = number_at(bytes, at, 2);
        if (!unit) return {};
        if (*unit == 0) return path;
        path += static_cast<char16_t>(*unit);
    }
    return {};
}

// Converts one character at a time, so a failing one becomes '?' without losing the rest. Without
// a converter, ASCII is kept and every other unit becomes '?'.
std::string to_ansi(text_view s) {
    std::string out;
    iconv_t cd = iconv_open("GBK", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A high surrogate with any unit after it is sent together with that unit; a high
        // surrogate at the very end is sent alone.
        std::size_t units = (s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size()) ? 2 : 1;
        char in[4];
        for (std::size_t k = 0; k < units; ++k) {
            in[2 * k] = static_cast<char>(s[i + k] & 0xFF);
            in[2 * k + 1] = static_cast<char>(s[i + k] >> 8);
        }
        char buffer[8];
        char* in_p = in;
        char* out_p = buffer;
        std::size_t in_left = units * 2, out_left = sizeof buffer;
        if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) {
            // Resets the converter's state after a failure, so the next character starts fresh.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += '?';
        } else {
            out.append(buffer, out_p);
        }
        i += units - 1;
    }
    iconv_close(cd);
    return out;
}

// Gives 100-ns ticks since 1601. Times before 1601 give 0. Unix time 0 gives 116444736000000000,
// and 150 ns adds one tick, since the division truncates.
std::uint64_t filetime(long long seconds, long nanoseconds) {
    constexpr long long seconds_1601_to_1970 = 11644473600LL;
    if (seconds < -seconds_1601_to_1970) return 0;
    return static_cast<std::uint64_t>(seconds + seconds_1601_to_1970) * 10'000'000ULL +
           static_cast<std::uint64_t>(nanoseconds / 100);
}

// No IDList flag is set, so LinkInfo starts right at 0x4C, where shell_link_target looks when that
// flag is clear.
std::string shell_link_bytes(const shell_link& link) {
    std::uint32_t flags = has_link_info | is_unicode;
    if (!link.icon_location.empty()) flags |= has_icon_location;

    std::string out;
    put32(out, 0x4C);  // HeaderSize
    out.append(reinterpret_cast<const char*>(link_clsid.data()), link_clsid.size());
    put32(out, flags);
    put32(out, link.file_attributes);
    put64(out, link.creation_time);
    put64(out, link.access_time);
    put64(out, link.write_time);
    put32(out, link.file_size);
    put32(out, 0);  // IconIndex
    put32(out, link.show_command);
    put16(out, 0);  // HotKey
    put16(out, 0);  // Reserved1
    put32(out, 0);  // Reserved2
    put32(out, 0);  // Reserved3

    out += link_info(link.target);

    if (!link.icon_location.empty()) {
        // The count of UTF-16 units is written in 16 bits, and the units follow with no
        // terminator.
        put16(out, static_cast<std::uint32_t>(link.icon_location.size()));
        put_utf16(out, link.icon_location);
    }
    put32(out, 0);  // TerminalBlock: no extra data
    return out;
}

}  // namespace quendo::sandbox
