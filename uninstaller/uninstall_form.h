// `uninstall`: lists the recorded editions and removes one, or everything.
#pragma once

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

class uninstall_form : public form {
public:
    uninstall_form(forms& ui, services& os, common& shared);

private:
    void on_load() override;
    void on_click(std::u16string_view name, int index) override;

    services& os_;
    common& shared_;
};

}  // namespace quendo
