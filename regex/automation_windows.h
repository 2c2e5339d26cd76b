// Late-bound COM automation with one owner per handle: the thread's COM apartment, an IDispatch
// reference, a VARIANT. E.g. Variant count = dispatch_get(matches.get(), L"Count");
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <initializer_list>

#include "text/bytes.h"
#include "text/types.h"

namespace tovmira {

// CoInitialize on construction, CoUninitialize on destruction, on the same thread: one pair.
class ComApartment {
  public:
    ComApartment() { CoInitialize(nullptr); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

// One reference to an automation object, released when replaced or destroyed.
class DispatchRef {
  public:
    DispatchRef() = default;
    explicit DispatchRef(IDispatch* owned) : object_(owned) {}
    DispatchRef(DispatchRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    DispatchRef& operator=(DispatchRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = other.object_;
            other.object_ = nullptr;
        }
        return *this;
    }
    DispatchRef(const DispatchRef&) = delete;
    DispatchRef& operator=(const DispatchRef&) = delete;
    ~DispatchRef() { reset(); }

    void reset() {
        if (object_ != nullptr) object_->Release();
        object_ = nullptr;
    }
    IDispatch* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    IDispatch* object_ = nullptr;
};

// A VARIANT that is cleared when it goes away.
class Variant {
  public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            VariantClear(&value_);
            value_ = other.value_;
            VariantInit(&other.value_);
        }
        return *this;
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    // A string variant of `text`'s characters (code page 936), a boolean, a 32-bit integer.
    static Variant of_text(TextView text);
    static Variant of_bool(bool value);
    static Variant of_int(int value);
    // An array of bytes (VT_ARRAY | VT_UI1), as byte streams take them; empty when it cannot be
    // made.
    static Variant of_bytes(ByteView bytes);

    VARIANT* get() { return &value_; }
    const VARIANT& value() const { return value_; }
    bool empty() const { return value_.vt == VT_EMPTY || value_.vt == VT_NULL; }

    // The value as text (empty when it has none or cannot be made a string), as a whole number
    // (0 when it is none), and as an object reference (empty when it is no object).
    Text text() const;
    int number() const;
    DispatchRef object() const;

  private:
    VARIANT value_;
};

// A new instance of the component named `prog_id`, late-bound; empty when it cannot be made.
DispatchRef create_object(const wchar_t* prog_id);

// Property `name` of `object` (with `arguments`, such as an index); empty when the call fails,
// also for an empty `object`.
Variant dispatch_get(IDispatch* object, const wchar_t* name,
                     std::initializer_list<VARIANT> arguments = {});
// Writes property `name`; false when the call fails.
bool dispatch_put(IDispatch* object, const wchar_t* name, Variant value);
// Calls method `name` with `arguments` in their written order; empty when the call fails.
Variant dispatch_call(IDispatch* object, const wchar_t* name,
                      std::initializer_list<VARIANT> arguments);
// The same for a method whose result is nothing: whether the call succeeded.
bool dispatch_do(IDispatch* object, const wchar_t* name, std::initializer_list<VARIANT> arguments);

}  // namespace tovmira
