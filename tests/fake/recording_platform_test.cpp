// The recording fake stands in for both bindings: where they refuse a call, it must too,
// or a fault of the logic passes its unit tests and fails on a real machine.
#include <gtest/gtest.h>

#include "tests/fake/recording_platform.h"
#include "tests/platform_cases/empty_settings_names.h"

namespace quendo::testing {
namespace {

TEST(RecordingPlatform, RefusesEmptySettingsNamesAsTheBindingsDo) {
    recording_platform os;
    expect_empty_settings_names_refused(os, u"ZELK_NumBrel");
}

}  // namespace
}  // namespace quendo::testing
