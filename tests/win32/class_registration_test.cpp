// Where the binding finds a control's class registered: the file regsvr32 registered,
// read from HKEY_CLASSES_ROOT, and nothing for a file that failed to register.
#include <gtest/gtest.h>

#include "app/start_form.h"
#include "platform/win32/services.h"
#include "platform/win32/windows_api.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

class ClassRegistration : public ::testing::Test {
protected:
    windows_services os;
    testing::scratch_folder scratch;
    const text control_class{common_dialog_class};
    const text control = testing::test_program_folder() + u"\\test_control.dll";

    // Runs regsvr32 without a window and blocks until it exits, returning its exit code. The /s in
    // the arguments keeps regsvr32 from showing its own message box.
    int regsvr32(const text& arguments) { return os.run_hidden(u"regsvr32 " + arguments)->wait(); }
    // Every check asks about the same class, common_dialog_class, and only the server file changes
    // between checks.
    bool registered(const text& file) { return os.registered_as_server(control_class, file); }
};

TEST_F(ClassRegistration, TheFileRegsvr32RegisteredAndNoOther) {
    const text file = scratch / u"comdlg32._ocx";
    const text other = scratch / u"other._ocx";
    // Two copies of one control under different names, so registration can only be told apart by
    // path.
    ASSERT_TRUE(CopyFileW(wide(control), wide(file), FALSE));
    ASSERT_TRUE(CopyFileW(wide(control), wide(other), FALSE));

    ASSERT_EQ(regsvr32(file + u" /s"), 0);
    EXPECT_TRUE(registered(file));
    EXPECT_TRUE(registered(fold_case(file))) << "names compare without case";
    EXPECT_FALSE(registered(other));
    EXPECT_FALSE(os.registered_as_server(u"{00000000-0000-0000-0000-000000000001}", file));

    ASSERT_EQ(regsvr32(other + u" /s"), 0);
    // Registering the second copy rewrites the same class entry, so only the file registered last
    // counts.
    EXPECT_FALSE(registered(file)) << "the class now names the other file";

    // After /u the class no longer names other either.
    ASSERT_EQ(regsvr32(u"/u " + other + u" /s"), 0);
    EXPECT_FALSE(registered(other));
}

TEST_F(ClassRegistration, ADamagedControlFailsToRegisterAndIsNotRegistered) {
    const text damaged = scratch / u"comdlg32._ocx";
    // The file starts with MZ but is no working control. regsvr32 must fail on it and leave no
    // registration that points at it.
    testing::write_file(damaged, "MZ, but no control");
    EXPECT_NE(regsvr32(damaged + u" /s"), 0);
    EXPECT_FALSE(registered(damaged));
}

}  // namespace
}  // namespace quendo::win32
