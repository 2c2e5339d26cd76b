#include "http/charset.h"

#include <windows.h>
// After windows.h, which they need.
#include <mlang.h>
#include <ole2.h>

#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "regex/automation_windows.h"
#include "text/ascii.h"
#include "text/codepage.h"

// Decoding body bytes from a declared character set on Windows: the automation byte stream
// ("ADODB.Stream") reads them as text in that charset where it works. Where it cannot be made or
// cannot read text (under Wine it is made, but refuses its first property), the name becomes a
// code page through a few names of our own, else MLang's charset table (its Internet encoding),
// and the bytes become UTF-16 through MultiByteToWideChar.
namespace tovmira {
namespace {

constexpr UINT kUtf16Le = 1200;
constexpr UINT kUtf16Be = 1201;

// The names whose meaning on the desktop is settled here, as in the other build's table.
struct CharsetCodePage {
    TextView name;
    UINT code_page;
};
constexpr std::array<CharsetCodePage, 8> kNamedCodePages = {{
    {"unicode", kUtf16Le},
    {"utf-16", kUtf16Le},
    {"unicodeFFFE", kUtf16Be},
    {"gb2312", 936},
    {"gbk", 936},
    {"x-gbk", 936},
    {"big5", 950},
    {"ks_c_5601-1987", 949},
}};

// Code pages that MLang names but the conversion calls may lack, and the one that stands in.
// Wine has no GB18030 (54936): its two-byte part is code page 936, and four-byte sequences
// become substitutes. EUC-JP's Internet encoding 51932 is MLang's own; 20932 reads the same bytes.
constexpr std::array<std::array<UINT, 2>, 2> kStandIns = {{{54936, 936}, {51932, 20932}}};

// {275C23E1-3747-11D0-9FEA-00AA003F8646}; mingw's uuid library lacks IID_IMultiLanguage.
constexpr IID kIidMultiLanguage = {
    0x275c23e1, 0x3747, 0x11d0, {0x9f, 0xea, 0x00, 0xaa, 0x00, 0x3f, 0x86, 0x46}};

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
struct BstrFree {
    void operator()(BSTR text) const { SysFreeString(text); }
};

// MLang's Internet encoding for `charset`; nullopt when MLang does not know the name.
std::optional<UINT> mlang_code_page(TextView charset) {
    if (charset.size() > 64) return std::nullopt;
    std::wstring name(charset.begin(), charset.end());  // names are ASCII: [-\w]+
    ComApartment apartment;
    IMultiLanguage* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER,
                                kIidMultiLanguage, reinterpret_cast<void**>(&created)))) {
        return std::nullopt;
    }
    const std::unique_ptr<IMultiLanguage, ComRelease> languages(created);
    const std::unique_ptr<OLECHAR, BstrFree> bstr(
        SysAllocStringLen(name.data(), static_cast<UINT>(name.size())));
    MIMECSETINFO info{};
    if (!bstr || FAILED(languages->GetCharsetInfo(bstr.get(), &info))) return std::nullopt;
    return info.uiInternetEncoding;
}

// The code page that decodes `charset`; nullopt for a name nothing here knows.
std::optional<UINT> code_page_of(TextView charset) {
    for (const CharsetCodePage& named : kNamedCodePages) {
        if (equal_ignoring_ascii_case(charset, named.name)) return named.code_page;
    }
    std::optional<UINT> code_page = mlang_code_page(charset);
    if (!code_page || *code_page == kUtf16Le || *code_page == kUtf16Be) return code_page;
    if (IsValidCodePage(*code_page)) return code_page;
    for (const auto& [missing, stand_in] : kStandIns) {
        if (*code_page == missing && IsValidCodePage(stand_in)) return stand_in;
    }
    return std::nullopt;
}

// UTF-16 of `bytes` in `code_page`: by hand for the two UTF-16 orders, which the conversion
// calls do not take; nullopt when the conversion fails.
std::optional<std::wstring> to_utf16(ByteView bytes, UINT code_page) {
    std::wstring wide;
    if (code_page == kUtf16Le || code_page == kUtf16Be) {
        const bool big_endian = code_page == kUtf16Be;
        wide.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < wide.size(); ++i) {
            const unsigned first = bytes[2 * i];
            const unsigned second = bytes[2 * i + 1];
            wide[i] = static_cast<wchar_t>(big_endian ? first << 8 | second : second << 8 | first);
        }
        return wide;
    }
    if (bytes.empty()) return wide;
    if (bytes.size() > INT_MAX) return std::nullopt;
    const auto* input = reinterpret_cast<const char*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    const int units = MultiByteToWideChar(code_page, 0, input, length, nullptr, 0);
    if (units <= 0) return std::nullopt;
    wide.resize(static_cast<std::size_t>(units));
    if (MultiByteToWideChar(code_page, 0, input, length, wide.data(), units) != units) {
        return std::nullopt;
    }
    return wide;
}

// The byte stream's reading of `bytes` as text in `charset`, in code page 936; nullopt when the
// stream cannot be made or any of its steps fails.
std::optional<Text> byte_stream_decode(ByteView bytes, TextView charset) {
    constexpr int binary_type = 1;  // adTypeBinary
    constexpr int text_type = 2;    // adTypeText
    ComApartment apartment;
    DispatchRef stream = create_object(L"ADODB.Stream");
    if (!stream) return std::nullopt;
    IDispatch* object = stream.get();
    if (!dispatch_put(object, L"Type", Variant::of_int(binary_type)) ||
        !dispatch_do(object, L"Open", {})) {
        return std::nullopt;
    }
    Variant data = Variant::of_bytes(bytes);
    std::optional<Text> text;
    // Back to the start, then switched to text: the stream reads what was written as `charset`.
    if (!data.empty() && dispatch_do(object, L"Write", {data.value()}) &&
        dispatch_put(object, L"Position", Variant::of_int(0)) &&
        dispatch_put(object, L"Type", Variant::of_int(text_type)) &&
        dispatch_put(object, L"Charset", Variant::of_text(charset))) {
        Variant read = dispatch_call(object, L"ReadText", {});
        if (read.value().vt == VT_BSTR) text = read.text();
    }
    dispatch_do(object, L"Close", {});
    return text;
}

}  // namespace

std::optional<Text> decode_charset(ByteView bytes, TextView charset) {
    if (charset.empty()) return std::nullopt;
    if (std::optional<Text> text = byte_stream_decode(bytes, charset)) return text;
    const std::optional<UINT> code_page = code_page_of(charset);
    if (!code_page) return std::nullopt;
    std::optional<std::wstring> wide = to_utf16(bytes, *code_page);
    if (!wide) return std::nullopt;
    // A byte-order mark opens the text only as a signature, not as a character.
    std::size_t start = !wide->empty() && wide->front() == 0xFEFF ? 1 : 0;
    const auto* units = reinterpret_cast<const std::uint8_t*>(wide->data() + start);
    // wide_to_ansi ends the text before a zero character.
    return wide_to_ansi({units, (wide->size() - start) * 2});
}

}  // namespace tovmira
