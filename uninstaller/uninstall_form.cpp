#include "uninstaller/uninstall_form.h"

namespace quendo {

namespace {
constexpr layout::form uninstall_design{.name = u"uninstall", .caption = u"uninstall",
                                      .width = 5640, .height = 3390,
                                      .position = layout::startup_position::screen_centre};
}

uninstall_form::uninstall_form(forms& ui, services& os, common& shared)
    : form(ui, uninstall_design), os_(os), shared_(shared) {}

}  // namespace quendo
