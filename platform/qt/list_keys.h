// Drop-down lists that answer the keyboard as Windows' do. Open with nothing chosen,
// Down or Up marks the first entry and Enter closes the list without a choice; Home and
// End mark the first and the last entry, Page Down and Page Up the entry one less than a
// page on (a page: the entries the open list shows). An entry is chosen by the mouse,
// by Enter on a marked entry, or by Down, Up, Home, End, Page Down and Page Up on the
// closed list, each key choosing once. An editable list's Home and End move in its field. Typing into an
// editable list's field never chooses an entry, however exactly it matches one, and nothing completes the
// typed text.
#pragma once

class QComboBox;

namespace quendo::qt {

void answer_keys_as_windows(QComboBox& list);

}  // namespace quendo::qt
