// libFuzzer target: the emulator's reading of a command line, the pure parser only
// (nothing touches a machine). Any input is a line after the program's name, UTF-8
// as the emulator receives it, read as cmd (with variables to expand), regsvr32 and
// reg would read it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sandbox/wincmd/command_parser.h"

namespace {

using namespace quendo;
using namespace quendo::wincmd;

// Grouping quotes are taken out: no name the emulator acts on holds one.
void expect_unquoted(text_view name) {
    if (name.find(u'"') != text_view::npos) std::abort();
}

void expect_refusal_fails(const refused& r) {
    if (r.exit_code == 0 || r.message.empty()) std::abort();
}

// Values that feed quotes, "%" and nothing back into the line.
const std::vector<text> environment = {
    u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe", u"ProgramFiles=C:\\Program Files", u"Q=\"", u"P=%", u"E=",
};

struct check_cmd {
    void operator()(const copy_request& r) {
        expect_unquoted(r.source);
        expect_unquoted(r.destination);
    }
    void operator()(const xcopy_request& r) {
        expect_unquoted(r.source);
        expect_unquoted(r.destination);
        if (r.empty_folders && !r.subfolders) std::abort();
    }
    void operator()(const rd_request& r) {
        if (r.folders.empty()) std::abort();
        for (const auto& f : r.folders) expect_unquoted(f);
    }
    void operator()(const refused& r) { expect_refusal_fails(r); }
    void operator()(const nothing&) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const text line = from_utf8(std::string_view(reinterpret_cast<const char*>(data), size));

    const split_command split = split_words(line);
    expect_unquoted(split.name);
    for (const auto& w : split.words) expect_unquoted(w.value);

    std::visit(check_cmd{}, parse_cmd(line, environment));

    const auto registration = parse_regsvr32(line);
    if (const auto* r = std::get_if<regsvr32_request>(&registration)) {
        if (r->files.empty()) std::abort();
        for (const auto& f : r->files) expect_unquoted(f);
    } else {
        expect_refusal_fails(std::get<refused>(registration));
    }

    const auto query = parse_reg(line);
    if (const auto* r = std::get_if<reg_query_request>(&query))
        expect_unquoted(r->key);
    else
        expect_refusal_fails(std::get<refused>(query));
    return 0;
}
