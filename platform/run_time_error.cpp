/*
 * Gives each run-time error its text and builds the exception and its messages: error_description
 * expands the shared error list into a switch, the constructors derive the log's what() text from
 * number and description, the raise functions throw, and run_time_error_message formats the text
 * an unhandled error shows.
 */
#include "platform/run_time_error.h"

namespace quendo {

text error_description(int number) {
    switch (number) {
#define QUENDO_ERROR_TEXT(name, number, description) \
    case number: return description;
        QUENDO_RUN_TIME_ERRORS(QUENDO_ERROR_TEXT)
#undef QUENDO_ERROR_TEXT
        default: return u"应用程序定义的错误或对象定义的错误";
    }
}

run_time_error::run_time_error(error_number number)
    : run_time_error(static_cast<int>(number), error_description(static_cast<int>(number))) {}

run_time_error::run_time_error(int number, text description)
    : number_(number),
      description_(std::move(description)),
      what_("run-time error " + std::to_string(number) + ": " + to_utf8(description_)) {}

void raise(error_number number) { throw run_time_error(number); }

void raise(error_number number, text_view subject) {
    const int n = static_cast<int>(number);
    // Error 53 with a file name gives 53's standard text, the full-width colon, then that name.
    throw run_time_error(n, error_description(n) + u"：" + text(subject));
}

text run_time_error_message(const run_time_error& e) {
    return u"实时错误 '" + decimal(e.number()) + u"':" + text(line_break) + text(line_break) +
           e.description();
}

}  // namespace quendo
