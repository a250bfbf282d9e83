// The binding's tests run in a COM apartment, as the program does.
#include <gtest/gtest.h>

#include "platform/win32/owned.h"

int main(int argc, char** argv) {
    quendo::win32::com_apartment com;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
