/*
 * Wraps late-bound COM automation. The Variant factories build string, boolean, integer and
 * byte-array VARIANTs, and the readers turn a result back into text, an int or a DispatchRef.
 * create_object makes an in-process instance from a ProgID. dispatch_get, dispatch_call and
 * dispatch_do reverse their arguments and pass them through invoke, which looks up the member's
 * DISPID and calls Invoke. dispatch_put does its own lookup because a property write needs a named
 * argument. Failures come back as an empty Variant, an empty DispatchRef or false.
 */
#include "regex/automation_windows.h"

#include <climits>
#include <cstring>
#include <vector>

#include "text/codepage.h"

namespace tovmira {
namespace {

// Calls member `name` of `object` with `arguments` in reverse order, as IDispatch takes them.
// The result is empty when any step fails; `succeeded`, when given, says whether all did.
Variant invoke(IDispatch* object, const wchar_t* name, WORD flags,
               std::vector<VARIANT>& reversed_arguments, bool* succeeded = nullptr) {
    Variant result;
    if (succeeded != nullptr) *succeeded = false;
    if (object == nullptr) return result;
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // An unknown member name fails here, before Invoke is reached.
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return result;
    DISPPARAMS parameters{};
    // With no arguments, rgvarg stays null and cArgs is 0.
    parameters.rgvarg = reversed_arguments.empty() ? nullptr : reversed_arguments.data();
    parameters.cArgs = static_cast<UINT>(reversed_arguments.size());
    EXCEPINFO exception{};
    HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result.get(),
                                &exception, nullptr);
    // A failing component may fill the exception's strings; they are not shown anywhere.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    // Returning a fresh Variant means the caller never sees what Invoke may have left in result;
    // result itself is cleared when it is destroyed.
    if (FAILED(hr)) return Variant();
    if (succeeded != nullptr) *succeeded = true;
    return result;
}

// IDispatch expects the last argument first, so {a, b} becomes {b, a}.
std::vector<VARIANT> reversed(std::initializer_list<VARIANT> arguments) {
    return std::vector<VARIANT>(std::rbegin(arguments), std::rend(arguments));
}

}  // namespace

Variant Variant::of_text(TextView text) {
    Variant variant;
    ByteSet wide = ansi_to_wide(text, true);
    // ansi_to_wide gives two bytes per UTF-16 unit, so 6 bytes make 3 units.
    UINT units = static_cast<UINT>(wide.size() / 2);
    // With a null source, SysAllocStringLen only reserves the units and a terminator; the memcpy
    // below fills them.
    BSTR string = SysAllocStringLen(nullptr, units);
    if (string == nullptr) return variant;
    if (units > 0) std::memcpy(string, wide.data(), wide.size());
    variant.value_.vt = VT_BSTR;
    variant.value_.bstrVal = string;
    return variant;
}

Variant Variant::of_bool(bool value) {
    Variant variant;
    variant.value_.vt = VT_BOOL;
    variant.value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return variant;
}

Variant Variant::of_int(int value) {
    Variant variant;
    variant.value_.vt = VT_I4;
    variant.value_.lVal = value;
    return variant;
}

Variant Variant::of_bytes(ByteView bytes) {
    Variant variant;
    // The SafeArray length is a ULONG, so a larger input yields an empty Variant rather than a
    // truncated array.
    if (bytes.size() > ULONG_MAX) return variant;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (array == nullptr) return variant;
    void* data = nullptr;
    // The array is destroyed on failure because no Variant owns it yet.
    if (FAILED(SafeArrayAccessData(array, &data))) {
        SafeArrayDestroy(array);
        return variant;
    }
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    // vt is set only after a full success, so the destructor's VariantClear frees the array and
    // never a half-made one.
    variant.value_.vt = VT_ARRAY | VT_UI1;
    variant.value_.parray = array;
    return variant;
}

Text Variant::text() const {
    if (empty()) return Text();
    Variant string;
    const VARIANT* source = &value_;
    // Other types are coerced into a temporary, which is cleared when `string` goes away.
    if (value_.vt != VT_BSTR) {
        if (FAILED(VariantChangeType(string.get(), const_cast<VARIANT*>(&value_), 0, VT_BSTR)))
            return Text();
        source = &string.value();
    }
    if (source->bstrVal == nullptr) return Text();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source->bstrVal);
    // SysStringLen counts UTF-16 units, so 3 units are read as 6 bytes.
    return wide_to_ansi({bytes, std::size_t{SysStringLen(source->bstrVal)} * 2});
}

int Variant::number() const {
    Variant whole;
    // A VT_BSTR holding "42" converts to 42; a value that cannot be converted gives 0.
    if (empty() || FAILED(VariantChangeType(whole.get(), const_cast<VARIANT*>(&value_), 0, VT_I4)))
        return 0;
    return static_cast<int>(whole.value().lVal);
}

DispatchRef Variant::object() const {
    if (value_.vt != VT_DISPATCH || value_.pdispVal == nullptr) return DispatchRef();
    // The AddRef is needed because the returned DispatchRef releases its reference, while this
    // Variant still clears its own.
    value_.pdispVal->AddRef();
    return DispatchRef(value_.pdispVal);
}

DispatchRef create_object(const wchar_t* prog_id) {
    CLSID id;
    if (FAILED(CLSIDFromProgID(prog_id, &id))) return DispatchRef();
    IDispatch* object = nullptr;
    // Only in-process servers are accepted.
    if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&object)))) {
        return DispatchRef();
    }
    return DispatchRef(object);
}

Variant dispatch_get(IDispatch* object, const wchar_t* name,
                     std::initializer_list<VARIANT> arguments) {
    std::vector<VARIANT> args = reversed(arguments);
    // The method flag is also set, so a method of that name answers a read as well.
    return invoke(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
}

bool dispatch_put(IDispatch* object, const wchar_t* name, Variant value) {
    if (object == nullptr) return false;
    // This is a shallow copy; `value` keeps ownership and clears the VARIANT after the call.
    std::vector<VARIANT> args{value.value()};
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
    DISPID put_id = DISPID_PROPERTYPUT;
    // Invoke requires a property write to pass its one argument under the DISPID_PROPERTYPUT name.
    DISPPARAMS parameters{args.data(), &put_id, 1, 1};
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                                    &parameters, nullptr, nullptr, nullptr));
}

Variant dispatch_call(IDispatch* object, const wchar_t* name,
                      std::initializer_list<VARIANT> arguments) {
    std::vector<VARIANT> args = reversed(arguments);
    return invoke(object, name, DISPATCH_METHOD, args);
}

bool dispatch_do(IDispatch* object, const wchar_t* name, std::initializer_list<VARIANT> arguments) {
    std::vector<VARIANT> args = reversed(arguments);
    bool succeeded = false;
    // The returned Variant is discarded and cleared at once; only success matters here.
    invoke(object, name, DISPATCH_METHOD, args, &succeeded);
    return succeeded;
}

}  // namespace tovmira
