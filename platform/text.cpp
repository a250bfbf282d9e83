/*
 * Gives the UTF-16 text type its string helpers and its conversions. mid, left, right and instr
 * count from 1 and answer an empty text or 0 out of range instead of failing. to_utf8 and
 * from_utf8 pass any byte string, valid UTF-8 or not, through text and back unchanged, by escaping
 * stray bytes as lone surrogates. fold_case and the comparisons built on it read a two-level table
 * per UTF-16 unit.
 */
#include "platform/text.h"

#include <array>

namespace quendo {

text mid(text_view s, long start, long length) {
    // Out of range gives empty: mid("abc", 4, 1) is "", and mid("abc", 3, 5) is "c" because substr
    // clamps the count.
    if (start < 1 || static_cast<std::size_t>(start) > s.size()) return {};
    const auto from = static_cast<std::size_t>(start - 1);
    // A negative length takes the rest of the text.
    const auto count = length < 0 ? text_view::npos : static_cast<std::size_t>(length);
    return text(s.substr(from, count));
}

text left(text_view s, long length) {
    if (length <= 0) return {};
    return text(s.substr(0, static_cast<std::size_t>(length)));
}

text right(text_view s, long length) {
    if (length <= 0) return {};
    const auto n = static_cast<std::size_t>(length);
    // A length past the end gives the whole text: right("abc", 5) is "abc".
    return n >= s.size() ? text(s) : text(s.substr(s.size() - n));
}

long instr(text_view s, text_view what, long start) {
    // A start one past the end is allowed, so instr("abc", "", 4) finds the empty text at 3 and
    // answers 4.
    if (start < 1 || static_cast<std::size_t>(start - 1) > s.size()) return 0;
    const auto at = s.find(what, static_cast<std::size_t>(start - 1));
    return at == text_view::npos ? 0 : static_cast<long>(at) + 1;
}

long len(text_view s) { return static_cast<long>(s.size()); }

text decimal(long long n) {
    // to_string gives only ASCII characters, so each one widens to char16_t unchanged.
    const std::string digits = std::to_string(n);
    return text(digits.begin(), digits.end());
}

namespace {

// Lone surrogates U+DC80..U+DCFF stand for the bytes 0x80..0xFF that are not part of
// valid UTF-8, so that every byte string has a text and comes back from it unchanged.
constexpr char32_t escaped_byte_base = 0xDC00;

bool is_escaped_byte(char32_t c) { return c >= escaped_byte_base + 0x80 && c <= escaped_byte_base + 0xFF; }

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Above the BMP the value is split into a pair: U+1F600 less 0x10000 is 0xF600, giving D83D then
// DE00.
void append_utf16(text& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point;
// 0 when it is not one (a stray or missing continuation byte, an overlong form, an
// encoded surrogate, a value above U+10FFFF).
std::size_t decode_one(std::string_view s, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    std::size_t length;
    char32_t smallest;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, smallest = 0x80, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, smallest = 0x800, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, smallest = 0x10000, c = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short at the end of the input is not well-formed.
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800). C0 and C1 are already refused
    // above because any two-byte form they start is overlong.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string to_utf8(text_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A valid surrogate pair is combined first, so a DC80..DCFF unit that follows a high
        // surrogate counts as half of the pair, not as an escaped byte.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (is_escaped_byte(c)) {
            out += static_cast<char>(c - escaped_byte_base);
            continue;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Any other lone surrogate (a Windows name may hold one) has no UTF-8 form.
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

text from_utf8(std::string_view s) {
    text out;
    out.reserve(s.size());
    while (!s.empty()) {
        char32_t c;
        std::size_t length = decode_one(s, c);
        if (length == 0) {
            // Only bytes 0x80..0xFF can fail to decode, since ASCII always decodes, so each
            // failing byte maps into exactly the range is_escaped_byte accepts. One byte is
            // consumed and decoding resumes at the next.
            c = escaped_byte_base + static_cast<unsigned char>(s[0]);
            length = 1;
        }
        append_utf16(out, c);
        s.remove_prefix(length);
    }
    return out;
}

namespace {

#include "platform/text_upper_table.inc"

// Whether some character whose UTF-8 form starts with this byte has a capital of its own.
constexpr std::array<bool, 256> lead_bytes_with_case() {
    // Only BMP characters from 0x80 are scanned, so the entries for ASCII bytes and four-byte
    // leads stay false. The lead of a two-byte form is 0xC0 | (c >> 6), and of a three-byte form
    // 0xE0 | (c >> 12); for example U+0100 gives 0xC4.
    std::array<bool, 256> leads{};
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (upper_delta[upper_block[c >> 8]][c & 0xFF] == 0) continue;
        leads[c < 0x800 ? 0xC0 | (c >> 6) : 0xE0 | (c >> 12)] = true;
    }
    return leads;
}

// Built once at compile time from the same table fold_case reads.
constexpr std::array<bool, 256> lead_with_case = lead_bytes_with_case();

}  // namespace

char16_t fold_case(char16_t c) {
    // upper_block picks a row for the high byte, and upper_delta gives the amount to add for the
    // low byte; zero leaves the character as it is.
    return static_cast<char16_t>(c + upper_delta[upper_block[c >> 8]][c & 0xFF]);
}

bool utf8_lead_has_case(unsigned char byte) { return lead_with_case[byte]; }

text fold_case(text_view s) {
    text out(s);
    for (auto& c : out) c = fold_case(c);
    return out;
}

bool equal_ignoring_case(text_view a, text_view b) {
    // Lengths are counted in UTF-16 units and folding is done unit by unit, so texts whose folded
    // forms differ in length never compare equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold_case(a[i]) != fold_case(b[i])) return false;
    return true;
}

bool ends_with_ignoring_case(text_view s, text_view tail) {
    // The size check comes first so that the subtraction cannot wrap.
    return s.size() >= tail.size() && equal_ignoring_case(s.substr(s.size() - tail.size()), tail);
}

// Only ASCII A–Z are lowered; every other character, unlike with fold_case, stays as it is.
text lower_latin(text_view s) {
    text out(s);
    for (auto& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

}  // namespace quendo
