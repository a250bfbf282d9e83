// A startup form that shows the form under test and closes itself, as the utility's
// start does: the form under test is then shown as any later form of a run is.
#pragma once

#include <memory>

#include "platform/forms.h"

namespace quendo::testing {

class launcher : public form {
public:
    static constexpr layout::form design{.name = u"launcher", .caption = u"launcher"};
    launcher(forms& ui, text shown) : form(ui, design), shown_(std::move(shown)) {}

private:
    void on_load() override {
        ui.show(shown_);
        ui.close(design.name);
    }
    text shown_;
};

// Defines the startup form "launcher", which shows `shown`.
inline void define_launcher(forms& ui, const text& shown) {
    ui.define(launcher::design.name, [shown](forms& f) { return std::make_unique<launcher>(f, shown); });
}

}  // namespace quendo::testing
