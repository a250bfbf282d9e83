// Generated environments for the scans that read entries by number: random names and
// values with "=", ":", backslashes, CJK, the words the scans look for in every case,
// very long entries, and fewer or more entries than are scanned.
#pragma once

#include <random>
#include <vector>

#include "platform/text.h"

namespace quendo::testing {

class random_environment {
public:
    explicit random_environment(unsigned seed) : random_(seed) {}

    std::vector<text> next() {
        std::vector<text> entries(pick(0, 40));
        for (auto& e : entries) e = entry();
        return entries;
    }

private:
    text entry() {
        static const text_view pieces[] = {
            u"=",
            u":",
            u"\\",
            u" ",
            u"C:",
            u"cmd.exe",
            u"CMD.EXE",
            u"Cmd.Exe",
            u"\\Program Files\\",
            u"\\PROGRAM FILES\\",
            u"\\program files\\",
            u"Program Files",
            u"ComSpec",
            u"ProgramFiles",
            u"桌面",
            u"「开始」菜单",
            u"Ä",
            u"x",
            u"Q",
            u"7",
            u"\t",
            u"\"",
            u"%",
        };
        text e;
        const long parts = pick(0, 1) ? pick(0, 12) : pick(0, 400);  // some very long entries
        for (long i = 0; i < parts; ++i) e += pieces[pick(0, std::size(pieces) - 1)];
        return e;
    }
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(random_); }

    std::mt19937 random_;
};

}  // namespace quendo::testing
