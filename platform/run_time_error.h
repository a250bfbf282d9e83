// The one failure of a platform operation: a run-time error with its number and text.
#pragma once

#include <exception>
#include <string>

#include "platform/text.h"

namespace quendo {

enum class error_number : int {
    invalid_argument = 5,
    subscript_out_of_range = 9,
    internal_error = 51,
    bad_file_name = 52,
    file_not_found = 53,
    permission_denied = 70,
    path_file_access = 75,
    path_not_found = 76,
    cannot_create_object = 429,
};

// The standard text of a run-time error number.
text error_description(int number);

class run_time_error : public std::exception {
public:
    explicit run_time_error(error_number number);
    run_time_error(int number, text description);
    int number() const noexcept { return number_; }
    const text& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    text description_;
    std::string what_;
};

[[noreturn]] void raise(error_number number);

// The message a handler's unhandled run-time error shows before the program ends.
text run_time_error_message(const run_time_error& e);

// "Continue on error" for one step of a handler: a run-time error of the step is
// swallowed and the handler goes on with its next step. Nothing else swallows it.
template <class Step>
void continue_on_error(Step&& step) {
    try {
        step();
    } catch (const run_time_error&) {
    }
}

}  // namespace quendo
