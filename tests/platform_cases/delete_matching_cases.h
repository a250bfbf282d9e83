// The cases of delete_matching that every binding passes alike: the sandbox machine's
// suite and the Win32 suite under wine run this one table, each making the files its
// own way.
#pragma once

#include <vector>

#include "platform/text.h"

namespace quendo::testing {

struct delete_matching_case {
    const char* what;
    std::vector<text> files;      // made in a fresh folder ("sub\x" makes "sub" first)
    std::vector<text> read_only;  // of those, the ones marked read-only
    std::vector<text> folders;    // folders made there too
    text pattern;                 // after the folder and a backslash
    int error;                    // the run-time error raised; 0 for none
    std::vector<text> remaining;  // of `files`, those still there afterwards
};

inline const std::vector<delete_matching_case> delete_matching_cases = {
    {"the matching files of the one folder go, in any case of their names",
     {u"QuendoCSS程序.lnk", u"quendoENB程序.LNK", u"Other.lnk", u"QuendoCSS程序.txt",
      u"sub\\QuendoCSS程序.lnk"},
     {},
     {u"Quendo folder.lnk"},
     u"Quendo*.lnk",
     0,
     {u"Other.lnk", u"QuendoCSS程序.txt", u"sub\\QuendoCSS程序.lnk"}},
    {"no matching file, a folder does not count",
     {u"Other.lnk"},
     {},
     {u"QuendoEnB.lnk"},
     u"Quendo*.lnk",
     53,
     {u"Other.lnk"}},
    {"a missing folder", {}, {}, {}, u"missing\\Quendo*.lnk", 76, {}},
    {"a read-only file stays, the others go, then 75",
     {u"Quendo1.lnk", u"Quendo2.lnk", u"Quendo3.lnk"},
     {u"Quendo1.lnk"},
     {},
     u"Quendo?.lnk",
     75,
     {u"Quendo1.lnk"}},
    {"after a refused file the deleting goes on",
     {u"QuendoA.lnk", u"QuendoB.lnk", u"QuendoC.lnk", u"QuendoD.lnk"},
     {u"QuendoA.lnk", u"QuendoC.lnk"},
     {},
     u"Quendo*.lnk",
     75,
     {u"QuendoA.lnk", u"QuendoC.lnk"}},
};

}  // namespace quendo::testing
