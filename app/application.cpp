/*
 * Registers one factory per form name on the forms runtime. Each lambda builds its form only when
 * the runtime asks for it and captures `os` and `shared` by reference, so both must outlive every
 * form it creates.
 */
#include "app/application.h"

#include "app/main_form.h"
#include "app/start_form.h"
#include "installer/install_form.h"
#include "uninstaller/uninstall_form.h"

namespace quendo {

void define_forms(forms& ui, services& os, common& shared) {
    ui.define(startup_form_name, [&os](forms& f) { return std::make_unique<start_form>(f, os); });
    ui.define(main_form_name, [](forms& f) { return std::make_unique<main_form>(f); });
    ui.define(install_form_name,
              [&os, &shared](forms& f) { return std::make_unique<install_form>(f, os, shared); });
    ui.define(uninstall_form_name,
              [&os, &shared](forms& f) { return std::make_unique<uninstall_form>(f, os, shared); });
}

}  // namespace quendo
