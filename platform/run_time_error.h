// The one failure of a platform operation: a run-time error with its number and text.
#pragma once

#include <exception>
#include <string>

#include "platform/text.h"

namespace quendo {

// The one list of the run-time errors the utility raises: name, number, standard text.
// Expanded below for the names and in run_time_error.cpp for the texts.
#define QUENDO_RUN_TIME_ERRORS(X)                   \
    X(invalid_argument, 5, u"无效的过程调用或参数") \
    X(subscript_out_of_range, 9, u"下标越界")       \
    X(internal_error, 51, u"内部错误")              \
    X(bad_file_name, 52, u"文件名或文件号错误")     \
    X(file_not_found, 53, u"文件未找到")            \
    X(permission_denied, 70, u"没有权限")           \
    X(path_file_access, 75, u"路径/文件访问错误")   \
    X(path_not_found, 76, u"路径未找到")            \
    X(cannot_create_object, 429, u"ActiveX 部件不能创建对象")

enum class error_number : int {
#define QUENDO_ERROR_NAME(name, number, description) name = number,
    QUENDO_RUN_TIME_ERRORS(QUENDO_ERROR_NAME)
#undef QUENDO_ERROR_NAME
};

// The standard text of a run-time error number; a number of no error above (a control
// may raise its own) has the text of an error the application or an object defined.
text error_description(int number);

class run_time_error : public std::exception {
public:
    explicit run_time_error(error_number number);
    run_time_error(int number, text description);
    int number() const noexcept { return number_; }
    const text& description() const noexcept { return description_; }
    // What the administrator can do about it, for the log; the windows show the number
    // and the description alone. Empty where there is nothing to say.
    const text& advice() const noexcept { return advice_; }
    run_time_error& advise(text advice) {
        advice_ = std::move(advice);
        return *this;
    }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    text description_;
    text advice_;
    std::string what_;
};

[[noreturn]] void raise(error_number number);
// The error with its standard text first, then "：" and what it refuses or could not
// reach (a value, a file), so that the message names it.
[[noreturn]] void raise(error_number number, text_view subject);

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
