// Module `common`: the values the forms hand to one another. One object, owned by the
// application and given to every form. Its tables check their subscripts (error 9).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/run_outcome.h"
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
    // When set, the uninstall form lists only this edition's recorded folders: the
    // unattended removal of one edition reaches every one of them, however many others
    // there are. The windows never set it.
    text listed_edition;
    text install_dir;     // ends in "\"
    text edition_folder;  // edition code + "\"
    // What the last installation or removal run ended with, for whoever drives the
    // forms without looking at them; nothing until a run has ended.
    std::optional<run_outcome> last_outcome;
    // The exit code of the control's registration at start-up, once it has ended.
    std::optional<int> control_registration;
};

}  // namespace quendo
