// A fresh folder under the temporary folder for one test, removed with all it holds.
#pragma once

#include "platform/text.h"

namespace quendo::testing {

class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    // The folder, without a trailing backslash.
    const text& path() const { return path_; }
    // path() + "\" + name
    text operator/(text_view name) const { return path_ + u"\\" + text(name); }

private:
    text path_;
};

void write_file(const text& path, const std::string& content = "x");
bool is_folder(const text& path);
bool is_file(const text& path);
// The folder of the test program.
text test_program_folder();

}  // namespace quendo::testing
