// `uninstall`: lists the recorded editions and removes one, or everything.
#pragma once

#include "model/working_form.h"

namespace quendo {

class uninstall_form : public working_form {
public:
    uninstall_form(forms& ui, services& os, common& shared);

private:
    void on_load() override;
    void on_click(std::u16string_view name, int index) override;
};

}  // namespace quendo
