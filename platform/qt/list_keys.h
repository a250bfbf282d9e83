// Drop-down lists that answer the keyboard as Windows' do. Open with nothing chosen,
// Down or Up marks the first entry and Enter closes the list without a choice; an entry
// is chosen by the mouse, by Enter on a marked entry, or by Down and Up on the closed
// list. Typing into an editable list's field never chooses an entry, however exactly
// it matches one, and nothing completes the typed text.
#pragma once

class QComboBox;

namespace quendo::qt {

void answer_keys_as_windows(QComboBox& list);

}  // namespace quendo::qt
