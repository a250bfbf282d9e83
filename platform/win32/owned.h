// RAII owners of Windows handles and COM pointers: each closes or releases what it
// holds exactly once, when it goes.
#pragma once

#include <utility>

#include "platform/win32/windows_api.h"

namespace quendo::win32 {

// Owns one handle whose empty value, validity test and close function come from Traits. One
// move-only class therefore serves handles whose empty value is null and those whose empty value
// is INVALID_HANDLE_VALUE.
template <class Traits>
class owned {
public:
    using handle = typename Traits::handle;
    owned() = default;
    explicit owned(handle h) : h_(h) {}
    ~owned() { reset(); }
    owned(owned&& other) noexcept : h_(other.release()) {}
    owned& operator=(owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    owned(const owned&) = delete;
    owned& operator=(const owned&) = delete;

    handle get() const { return h_; }
    explicit operator bool() const { return Traits::valid(h_); }
    // Gives up the handle without closing it; the caller owns it from then on.
    handle release() { return std::exchange(h_, Traits::empty()); }
    void reset(handle h = Traits::empty()) {
        // The old handle is closed before the new one is taken, so replacing a handle does not
        // leak the old one.
        if (Traits::valid(h_)) Traits::close(h_);
        h_ = h;
    }
    // For the API calls that hand out a handle through a pointer.
    handle* put() {
        // An API that writes a new handle over the old one therefore cannot leak the old one.
        reset();
        return &h_;
    }

private:
    handle h_ = Traits::empty();
};

// Traits for handle types whose empty value is null, with the close function given as a template
// argument, such as RegCloseKey for registry_key.
template <class H, auto close_function>
struct null_is_empty {
    using handle = H;
    static handle empty() { return nullptr; }
    static bool valid(handle h) { return h != nullptr; }
    static void close(handle h) { close_function(h); }
};

struct kernel_traits {
    using handle = HANDLE;
    static handle empty() { return nullptr; }
    // Some kernel calls fail with null and others with INVALID_HANDLE_VALUE, so both count as no
    // handle and neither is ever closed.
    static bool valid(handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(handle h) { CloseHandle(h); }
};

struct find_traits {
    using handle = HANDLE;
    // FindFirstFileW fails with INVALID_HANDLE_VALUE, so that value, not null, is the empty one
    // here.
    static handle empty() { return INVALID_HANDLE_VALUE; }
    static bool valid(handle h) { return h != INVALID_HANDLE_VALUE; }
    static void close(handle h) { FindClose(h); }
};

using kernel_handle = owned<kernel_traits>;
using find_handle = owned<find_traits>;
using registry_key = owned<null_is_empty<HKEY, RegCloseKey>>;
using environment_block = owned<null_is_empty<LPWCH, FreeEnvironmentStringsW>>;
using font_handle = owned<null_is_empty<HFONT, DeleteObject>>;
using window_handle = owned<null_is_empty<HWND, DestroyWindow>>;
using bstr = owned<null_is_empty<BSTR, SysFreeString>>;

// A COM interface pointer, released when it goes.
template <class Interface>
class com_ptr {
public:
    com_ptr() = default;
    ~com_ptr() { reset(); }
    // A move takes over the reference without an AddRef, and the source is left null.
    com_ptr(com_ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    com_ptr& operator=(com_ptr&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    com_ptr(const com_ptr&) = delete;
    com_ptr& operator=(const com_ptr&) = delete;

    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    // Releases what was held first, for calls such as CoCreateInstance that write a new interface
    // pointer carrying its own reference.
    Interface** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

private:
    Interface* p_ = nullptr;
};

// A VARIANT, cleared when it goes.
class variant {
public:
    variant() { VariantInit(&v_); }
    ~variant() { VariantClear(&v_); }
    // A copy gets its own contents through VariantCopy, so each of the two variants clears only
    // what it holds.
    variant(const variant& other) : variant() { VariantCopy(&v_, const_cast<VARIANT*>(&other.v_)); }
    variant& operator=(const variant&) = delete;
    VARIANT* get() { return &v_; }
    const VARIANT& value() const { return v_; }

private:
    VARIANT v_;
};

// COM on this thread, in a single-threaded apartment, for as long as it lives.
class com_apartment {
public:
    // Only a successful initialisation, S_OK or S_FALSE, is balanced by CoUninitialize. A thread
    // already in another apartment model gets RPC_E_CHANGED_MODE, and nothing is undone.
    com_apartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~com_apartment() {
        if (initialised_) CoUninitialize();
    }
    com_apartment(const com_apartment&) = delete;
    com_apartment& operator=(const com_apartment&) = delete;

private:
    bool initialised_;
};

}  // namespace quendo::win32
