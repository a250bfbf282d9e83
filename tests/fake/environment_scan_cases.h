// Cases for a scan of the environment's entries on the fake, which reads the entries one
// by one, 28 at the most.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "tests/fake/recording_platform.h"

namespace quendo::testing {

struct environment_case {
    const char* what;
    std::vector<text> environment;
    text found;
};

// 28 entries that name nothing, with `entry` in place of entry `number` (1 to 28) or, as
// number 29, after them.
inline std::vector<text> environment_with(const text& entry, std::size_t number) {
    std::vector<text> entries(28, u"X=1");
    if (number > entries.size())
        entries.push_back(entry);
    else
        entries[number - 1] = entry;
    return entries;
}

// What `scan` finds in each case's environment.
template <class Scan>
void expect_found(std::span<const environment_case> cases, Scan scan) {
    for (const auto& c : cases) {
        recording_platform os;
        os.environment = c.environment;
        EXPECT_EQ(scan(os), c.found) << c.what;
    }
}

}  // namespace quendo::testing
