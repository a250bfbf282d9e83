#include "app/application.h"

#include "app/main_form.h"
#include "app/start_form.h"
#include "installer/install_form.h"
#include "uninstaller/uninstall_form.h"

namespace quendo {

void define_forms(forms& ui, services& os, common& shared) {
    ui.define(u"start", [&os](forms& f) { return std::make_unique<start_form>(f, os); });
    ui.define(u"Main", [](forms& f) { return std::make_unique<main_form>(f); });
    ui.define(u"install", [&os, &shared](forms& f) { return std::make_unique<install_form>(f, os, shared); });
    ui.define(u"uninstall",
              [&os, &shared](forms& f) { return std::make_unique<uninstall_form>(f, os, shared); });
}

}  // namespace quendo
