#include "platform/run_time_error.h"

namespace quendo {

text error_description(int number) {
    switch (number) {
        case 5: return u"无效的过程调用或参数";
        case 9: return u"下标越界";
        case 51: return u"内部错误";
        case 52: return u"文件名或文件号错误";
        case 53: return u"文件未找到";
        case 70: return u"没有权限";
        case 75: return u"路径/文件访问错误";
        case 76: return u"路径未找到";
        case 429: return u"ActiveX 部件不能创建对象";
        default: return u"应用程序定义的错误或对象定义的错误";
    }
}

run_time_error::run_time_error(error_number number)
    : run_time_error(static_cast<int>(number), error_description(static_cast<int>(number))) {}

run_time_error::run_time_error(int number, text description)
    : number_(number), description_(std::move(description)),
      what_("run-time error " + std::to_string(number) + ": " + to_utf8(description_)) {}

void raise(error_number number) { throw run_time_error(number); }

text run_time_error_message(const run_time_error& e) {
    return u"实时错误 '" + decimal(e.number()) + u"':" + text(line_break) + text(line_break) + e.description();
}

}  // namespace quendo
