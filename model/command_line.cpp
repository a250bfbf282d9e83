#include "model/command_line.h"

namespace quendo {

text command_prefix(services& os) { return os.env_value(u"ComSpec") + u" /c"; }

text quoted(const text& path) {
    if (path.find_first_of(u"\"%") != text::npos) raise(error_number::bad_file_name);
    return DQ + path + DQ;
}

}  // namespace quendo
