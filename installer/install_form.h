// `install`: lists the editions whose package is present and installs the chosen one.
#pragma once

#include "model/working_form.h"

namespace quendo {

class install_form : public working_form {
public:
    install_form(forms& ui, services& os, common& shared);

private:
    void on_load() override;
    void on_click(std::u16string_view control, int index) override;
    // Clears the three progress boxes Check1(0), Check1(1), Check1(2), in that order.
    void clear_progress();
    // The click of btn_go: the chosen edition installed, its progress on the boxes and
    // its outcome in a message.
    void install_chosen();
};

}  // namespace quendo
