#include "installer/install_form.h"

namespace quendo {

namespace {
constexpr layout::form install_design{.name = u"install", .caption = u"Install",
                                      .width = 5655, .height = 5490,
                                      .position = layout::startup_position::screen_centre};
}

install_form::install_form(forms& ui, services& os, common& shared)
    : form(ui, install_design), os_(os), shared_(shared) {}

}  // namespace quendo
