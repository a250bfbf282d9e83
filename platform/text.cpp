#include "platform/text.h"

namespace quendo {

text mid(text_view s, long start, long length) {
    if (start < 1 || static_cast<std::size_t>(start) > s.size()) return {};
    const auto from = static_cast<std::size_t>(start - 1);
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
    return n >= s.size() ? text(s) : text(s.substr(s.size() - n));
}

long instr(text_view s, text_view what, long start) {
    if (start < 1 || static_cast<std::size_t>(start - 1) > s.size()) return 0;
    const auto at = s.find(what, static_cast<std::size_t>(start - 1));
    return at == text_view::npos ? 0 : static_cast<long>(at) + 1;
}

long len(text_view s) { return static_cast<long>(s.size()); }

text decimal(long long n) {
    const std::string digits = std::to_string(n);
    return text(digits.begin(), digits.end());
}

std::string to_utf8(text_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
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
    return out;
}

text from_utf8(std::string_view s) {
    text out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        std::size_t extra = 0;
        if (b < 0x80) { c = b; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
        ++i;
        bool ok = b < 0x80 || extra > 0;
        for (std::size_t k = 0; ok && k < extra; ++k, ++i) {
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        if (!ok) c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace quendo
