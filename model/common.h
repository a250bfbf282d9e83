// Module `common`: the values the forms hand to one another. One object, owned by the
// application and given to every form. Its tables check their subscripts (error 9).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/run_time_error.h"
#include "platform/text.h"

namespace quendo {

// A fixed-size table whose subscripts run from 0 and are checked.
template <class T, std::size_t Rows, std::size_t Columns = 1>
class checked_table {
public:
    T& operator()(long row, long column = 0) {
        if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= Rows ||
            static_cast<std::size_t>(column) >= Columns)
            raise(error_number::subscript_out_of_range);
        return cells_[static_cast<std::size_t>(row) * Columns + static_cast<std::size_t>(column)];
    }
    static constexpr long rows = static_cast<long>(Rows);

private:
    std::array<T, Rows * Columns> cells_{};
};

struct common {
    // Column 0 an edition code; column 1 its caption (install side) or its recorded
    // folder, or the marker "*****" after the last one (uninstall side).
    checked_table<text, 21, 2> edition_rows;
    // Entry i: the edition_rows row shown as entry i of the install list.
    checked_table<std::int16_t, 21> row_of_item;
    // The chosen list entry of the open form, -1 for none; each form sets -1 as it loads.
    long selected_item = 0;
    text install_dir;     // ends in "\"
    text edition_folder;  // edition code + "\"
};

}  // namespace quendo
