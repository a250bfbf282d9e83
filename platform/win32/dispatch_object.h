// An automation object called by member name through IDispatch, as a script would.
#pragma once

#include <initializer_list>

#include "platform/win32/owned.h"
#include "platform/win32/windows_api.h"

namespace quendo::win32 {

// One argument of a call: a text, a yes/no or a number.
class argument {
public:
    argument(const text& s);
    argument(const char16_t*) = delete;  // would otherwise pass as a yes/no
    argument(bool yes);
    argument(int number);
    const VARIANT& value() const { return v_.value(); }

private:
    variant v_;
};

class dispatch_object {
public:
    // Creates the object by its ProgID; error 429 when it cannot be created.
    static dispatch_object create(const wchar_t* prog_id);
    explicit dispatch_object(com_ptr<IDispatch> object) : object_(std::move(object)) {}

    // A method call, or a property read with arguments; the result.
    void call(const wchar_t* member, std::initializer_list<argument> args, variant& result);
    void call(const wchar_t* member, std::initializer_list<argument> args);
    // A property read whose result is itself an automation object.
    dispatch_object get_object(const wchar_t* member, std::initializer_list<argument> args = {});
    text get_text(const wchar_t* member, std::initializer_list<argument> args = {});
    void put(const wchar_t* member, const argument& value);

private:
    void invoke(const wchar_t* member, WORD flags, std::initializer_list<argument> args, VARIANT* result);
    com_ptr<IDispatch> object_;
};

}  // namespace quendo::win32
