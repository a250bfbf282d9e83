// `install`: lists the editions whose package is present and installs the chosen one.
#pragma once

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

class install_form : public form {
public:
    install_form(forms& ui, services& os, common& shared);

private:
    void on_load() override;
    void on_click(std::u16string_view control, int index) override;

    services& os_;
    common& shared_;
};

}  // namespace quendo
