// Resource numbers shared by the resource script and the program.
#pragma once

#define QUENDO_WINDOW_ICON 1

#ifdef __cplusplus
namespace quendo_resource {
inline constexpr int window_icon = QUENDO_WINDOW_ICON;
}
#endif
