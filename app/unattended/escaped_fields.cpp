#include "app/unattended/escaped_fields.h"

namespace quendo {

namespace {

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// The C0 and C1 control characters and DEL: a terminal may act on them.
bool is_control(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

text u_escape(char16_t c) {
    constexpr char16_t digits[] = u"0123456789abcdef";
    text escape = u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4) escape += digits[(c >> shift) & 0xF];
    return escape;
}

}  // namespace

text tab_field(text_view value) {
    text field;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        // A high surrogate is copied as a pair only when a low one follows it. Here i is advanced
        // past the low half so that half is not examined again.
        if (is_high_surrogate(c) && i + 1 < value.size() && is_low_surrogate(value[i + 1])) {
            field += c;
            field += value[++i];
            continue;
        }
        switch (c) {
            case u'\\': field += u"\\\\"; break;
            case u'\t': field += u"\\t"; break;
            case u'\r': field += u"\\r"; break;
            case u'\n': field += u"\\n"; break;
            default:
                if (is_control(c) || is_high_surrogate(c) || is_low_surrogate(c))
                    field += u_escape(c);
                else
                    field += c;
        }
    }
    return field;
}

text json_string(text_view value) {
    text json(1, u'"');
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (is_high_surrogate(c) && i + 1 < value.size() && is_low_surrogate(value[i + 1])) {
            json += c;
            json += value[++i];
            continue;
        }
        switch (c) {
            case u'"': json += u"\\\""; break;
            case u'\\': json += u"\\\\"; break;
            case u'\n': json += u"\\n"; break;
            case u'\r': json += u"\\r"; break;
            case u'\t': json += u"\\t"; break;
            default:
                // JSON escapes only characters below U+0020, as the JSON standard requires. Unlike
                // in tab_field, DEL and the C1 range pass through unescaped here.
                if (c < 0x20 || is_high_surrogate(c) || is_low_surrogate(c))
                    json += u_escape(c);
                else
                    json += c;
        }
    }
    return json + u'"';
}

}  // namespace quendo
