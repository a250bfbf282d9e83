/*
 * Lets callers name an automation object's members as text. Every call goes through invoke, which
 * looks the name up with GetIDsOfNames, passes the arguments in reverse through DISPPARAMS, calls
 * Invoke and turns any failure into a run-time error. call, get_object, get_text and put differ
 * only in their flags and in how they read the result variant.
 */
#include "platform/win32/dispatch_object.h"

#include <vector>

#include "platform/win32/system_errors.h"

namespace quendo::win32 {

argument::argument(const text& s) {
    v_.get()->vt = VT_BSTR;
    // The length is passed explicitly, so zero characters inside the text are kept in the BSTR.
    v_.get()->bstrVal = SysAllocStringLen(wide(s), static_cast<UINT>(s.size()));
}

argument::argument(bool yes) {
    v_.get()->vt = VT_BOOL;
    // Automation's true is VARIANT_TRUE, with all bits set, not 1.
    v_.get()->boolVal = yes ? VARIANT_TRUE : VARIANT_FALSE;
}

argument::argument(int number) {
    v_.get()->vt = VT_I4;
    v_.get()->lVal = number;
}

dispatch_object dispatch_object::create(const wchar_t* prog_id) {
    CLSID id;
    com_ptr<IDispatch> object;
    if (FAILED(CLSIDFromProgID(prog_id, &id)) ||
        FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                object.put_void())))
        raise(error_number::cannot_create_object);
    return dispatch_object(std::move(object));
}

void dispatch_object::invoke(const wchar_t* member, WORD flags, std::initializer_list<argument> args,
                             VARIANT* result) {
    DISPID id;
    auto* name = const_cast<LPOLESTR>(member);
    if (const HRESULT found = object_->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
        FAILED(found))
        raise_hresult(found);

    // IDispatch takes the arguments last first.
    std::vector<VARIANT> reversed;
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) reversed.push_back(it->value());
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put must name its value argument DISPID_PROPERTYPUT, or Invoke does not take it
    // as the new value.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put_id;
        params.cNamedArgs = 1;
    }

    EXCEPINFO failure{};
    const HRESULT outcome =
        object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &failure, nullptr);
    if (outcome == DISP_E_EXCEPTION) {
        // A server may put off filling in the exception details until this callback asks for them.
        if (failure.pfnDeferredFillIn) failure.pfnDeferredFillIn(&failure);
        // Taking ownership frees the three strings the exception information carries.
        bstr source(failure.bstrSource), description(failure.bstrDescription), help(failure.bstrHelpFile);
        // scode is preferred; an object that reports only wCode has it wrapped as an error HRESULT
        // in FACILITY_CONTROL.
        raise_hresult(failure.scode ? failure.scode
                                    : MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, failure.wCode));
    }
    if (FAILED(outcome)) raise_hresult(outcome);
}

void dispatch_object::call(const wchar_t* member, std::initializer_list<argument> args, variant& result) {
    invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, result.get());
}

void dispatch_object::call(const wchar_t* member, std::initializer_list<argument> args) {
    variant ignored;
    call(member, args, ignored);
}

dispatch_object dispatch_object::get_object(const wchar_t* member, std::initializer_list<argument> args) {
    variant result;
    call(member, args, result);
    // A null result, or one that is not an object, is a type mismatch rather than an empty object.
    if (result.value().vt != VT_DISPATCH || !result.value().pdispVal) raise_hresult(DISP_E_TYPEMISMATCH);
    com_ptr<IDispatch> object;
    *object.put() = result.value().pdispVal;
    object->AddRef();
    return dispatch_object(std::move(object));
}

text dispatch_object::get_text(const wchar_t* member, std::initializer_list<argument> args) {
    variant result;
    call(member, args, result);
    // A result that is not text is converted in place to a BSTR; one that cannot be converted is a
    // type mismatch.
    if (result.value().vt != VT_BSTR && FAILED(VariantChangeType(result.get(), result.get(), 0, VT_BSTR)))
        raise_hresult(DISP_E_TYPEMISMATCH);
    const BSTR value = result.value().bstrVal;
    return value ? from_wide(value, SysStringLen(value)) : text();
}

void dispatch_object::put(const wchar_t* member, const argument& value) {
    invoke(member, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

}  // namespace quendo::win32
