// `Main`: the main menu. Install, uninstall or exit.
#pragma once

#include "platform/forms.h"

namespace quendo {

class main_form : public form {
public:
    explicit main_form(forms& ui);

private:
    void on_click(std::u16string_view control, int index) override;
};

}  // namespace quendo
