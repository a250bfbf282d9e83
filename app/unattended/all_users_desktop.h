// /allusers: the runs put their desktop shortcuts on the all-users desktop, where every
// account of the PC sees them, and take them from there. The runs ask the shell for
// "the desktop" as they always do; this binding answers with the all-users one. All
// else, the record in the running account's settings too, is the machine's own.
#pragma once

#include "platform/headless/forwarding_services.h"

namespace quendo {

class all_users_desktop : public forwarding_services {
public:
    using forwarding_services::forwarding_services;

    std::unique_ptr<shell_object> create_shell_object() override;
};

}  // namespace quendo
