// Properties that every form design must have, whatever its table says: where each
// control lies, which frame holds which controls, and the tab order.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/layout.h"
#include "platform/text.h"

namespace quendo::testing {

// A control's name as the designer shows it: "Check1(2)", "btn_go".
inline std::string name_of(const layout::control& c) {
    return to_utf8(c.name) + (c.index == layout::no_index ? "" : "(" + std::to_string(c.index) + ")");
}

// A rectangle in twips on the form's client area.
struct area {
    int left, top, right, bottom;
    bool holds(const area& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
    }
    bool holds_corner_of(const area& inner) const {
        return inner.left >= left && inner.top >= top && inner.left < right && inner.top < bottom;
    }
};

inline area client_area(const layout::form& f) { return {0, 0, f.width, f.height}; }

inline const layout::control* frame_named(const layout::form& f, text_view name) {
    for (const auto& c : f.controls)
        if (c.name == name && c.type == layout::kind::frame) return &c;
    return nullptr;
}

// Where a control lies on the client area; one inside a frame is placed relative to it.
inline area area_of(const layout::form& f, const layout::control& c) {
    int left = c.left, top = c.top;
    if (const layout::control* frame = frame_named(f, c.container)) {
        left += frame->left;
        top += frame->top;
    }
    return {left, top, left + c.width, top + c.height};
}

// The names of the controls that a frame holds, in table order.
inline std::vector<std::string> members_of(const layout::form& f, text_view frame) {
    std::vector<std::string> members;
    for (const auto& c : f.controls)
        if (c.container == frame) members.push_back(name_of(c));
    return members;
}

// Every container names a frame of the same form, and every member lies within it.
inline std::vector<std::string> misplaced_members(const layout::form& f) {
    std::vector<std::string> misplaced;
    for (const auto& c : f.controls) {
        if (c.container.empty()) continue;
        const layout::control* frame = frame_named(f, c.container);
        if (!frame || !area_of(f, *frame).holds(area_of(f, c))) misplaced.push_back(name_of(c));
    }
    return misplaced;
}

// Tab indexes given to more than one control.
inline std::vector<int> repeated_tab_indexes(const layout::form& f) {
    std::set<int> seen;
    std::vector<int> repeated;
    for (const auto& c : f.controls)
        if (c.tab_index != layout::no_tab && !seen.insert(c.tab_index).second)
            repeated.push_back(c.tab_index);
    return repeated;
}

}  // namespace quendo::testing
