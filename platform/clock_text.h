// The texts of the local clock, written the same way by every binding and log:
// date "yyyy-mm-dd", time "hh:mm:ss".
#pragma once

#include "platform/text.h"

namespace quendo {

// One reading of the local clock: the year in full, months and days from 1.
struct clock_reading {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// The local clock now, as the C++ runtime reads it.
clock_reading local_clock();

text date_text(const clock_reading& t);           // yyyy-mm-dd
text time_text(const clock_reading& t);           // hh:mm:ss
text date_and_time_text(const clock_reading& t);  // yyyy-mm-dd hh:mm:ss

}  // namespace quendo
