// The resources of the built tovmira.exe, read back with the system's calls: the version
// resource (numbers and strings, the Chinese description intact) and the application manifest
// as the system understands it (an activation context made from the file: DPI awareness per
// monitor, Common Controls 6, Windows 10 and 11, no elevation). The expected strings are written
// out by hand, so that a slip in the resource script shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tovmira {
namespace {

const wchar_t* const program = TOVMIRA_PROGRAM;

struct ActivationContextReleaser {
    void operator()(HANDLE context) const { ReleaseActCtx(context); }
};
using ActivationContext = std::unique_ptr<void, ActivationContextReleaser>;

struct ModuleFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// The program's version resource as one block, empty when it has none.
std::vector<BYTE> version_block() {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(program, 0, size, block.data())) block.clear();
    return block;
}

TEST(ProgramResources, VersionNumbersAreTheProjectsVersion) {
    std::vector<BYTE> block = version_block();
    ASSERT_FALSE(block.empty()) << "no version resource, error " << GetLastError();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(TOVMIRA_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, patch));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(ProgramResources, VersionStringsNameTheProgramAndItsPublisher) {
    std::vector<BYTE> block = version_block();
    ASSERT_FALSE(block.empty());
    struct Translation {
        WORD language, code_page;
    }* translations = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translations), &size));
    ASSERT_GE(size, sizeof(Translation));
    EXPECT_EQ(translations->language, 0x0804);  // Chinese (PRC)
    EXPECT_EQ(translations->code_page, 1200);   // UTF-16

    const std::wstring version = [] {
        std::string narrow = TOVMIRA_VERSION;
        return std::wstring(narrow.begin(), narrow.end());
    }();
    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"FileDescription", L"Tovmira - 基金涨跌星期统计"},
        {L"ProductName", L"Tovmira"},
        {L"CompanyName", L"Tovmira developers"},
        {L"LegalCopyright", L"Copyright (c) 2026 Tovmira developers. MIT License."},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"OriginalFilename", L"tovmira.exe"},
        {L"InternalName", L"tovmira"},
    };
    wchar_t path[128];
    for (const auto& expected : strings) {
        SCOPED_TRACE(testing::Message()
                     << "StringFileInfo "
                     << std::string(expected.name, expected.name + wcslen(expected.name)));
        swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
                 translations->code_page, expected.name);
        wchar_t* value = nullptr;
        ASSERT_TRUE(VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &size));
        EXPECT_EQ(std::wstring(value), expected.value);
    }
}

TEST(ProgramResources, ManifestIsResourceOneOfTheProgram) {
    const Module module(LoadLibraryExW(program, nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(module) << GetLastError();
    HRSRC manifest = FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    EXPECT_GT(SizeofResource(module.get(), manifest), 0u);
    // The window class's icon.
    EXPECT_NE(FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
}

// What CompatibilityInformationInActivationContext gives, as Windows 10's headers and Wine lay it
// out: mingw's declaration lacks the last field and so places the elements 4 bytes early.
struct CompatibilityElement {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    ULONGLONG max_version_tested;
};
struct CompatibilityInformation {
    DWORD count;
    CompatibilityElement elements[1];
};

// The activation context the system makes from the program's manifest, as at its start.
ActivationContext program_context() {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = program;
    request.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&request);
    return ActivationContext(context == INVALID_HANDLE_VALUE ? nullptr : context);
}

// The namespaces of the manifest's two DPI settings (older systems read the first).
const wchar_t dpi_aware_namespace[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
const wchar_t dpi_awareness_namespace[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

std::wstring setting(HANDLE context, const wchar_t* space, const wchar_t* name) {
    wchar_t value[64] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, space, name, value, 64, &written)) return L"<none>";
    return value;
}

TEST(ProgramResources, ManifestAsksForPerMonitorDpiAndCommonControlsSix) {
    const ActivationContext context = program_context();
    ASSERT_TRUE(context) << "the manifest makes no activation context: " << GetLastError();
    EXPECT_EQ(setting(context.get(), dpi_awareness_namespace, L"dpiAwareness"), L"PerMonitorV2");
    EXPECT_EQ(setting(context.get(), dpi_aware_namespace, L"dpiAware"), L"true/pm");

    // The context holds the common controls' assembly in version 6. (Wine's version 6 library,
    // loaded from its side-by-side folder, reports 5.81 from DllGetVersion: the assembly is asked.)
    // The answers hold their strings after the structure.
    alignas(8) BYTE detail_buffer[4096] = {};
    SIZE_T written = 0;
    ASSERT_TRUE(QueryActCtxW(0, context.get(), nullptr, ActivationContextDetailedInformation,
                             detail_buffer, sizeof detail_buffer, &written))
        << GetLastError();
    const auto& detail =
        *reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(detail_buffer);
    bool common_controls_6 = false;
    for (DWORD index = 1; index <= detail.ulAssemblyCount; ++index) {
        alignas(8) BYTE buffer[4096] = {};
        if (!QueryActCtxW(0, context.get(), &index, AssemblyDetailedInformationInActivationContext,
                          buffer, sizeof buffer, &written))
            continue;
        const auto* assembly =
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer);
        const std::wstring identity(assembly->lpAssemblyEncodedAssemblyIdentity,
                                    assembly->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
        if (identity.find(L"Microsoft.Windows.Common-Controls") != std::wstring::npos &&
            identity.find(L"version=\"6.") != std::wstring::npos)
            common_controls_6 = true;
    }
    EXPECT_TRUE(common_controls_6);
}

TEST(ProgramResources, ManifestNamesWindowsTenAndRunsAsInvoker) {
    const ActivationContext context = program_context();
    ASSERT_TRUE(context);

    // Windows 10 and 11 share one identifier.
    const GUID windows_10 = {
        0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
    alignas(8) BYTE buffer[1024] = {};
    SIZE_T written = 0;
    ASSERT_TRUE(QueryActCtxW(0, context.get(), nullptr, CompatibilityInformationInActivationContext,
                             buffer, sizeof buffer, &written))
        << GetLastError();
    const auto* compatibility = reinterpret_cast<const CompatibilityInformation*>(buffer);
    bool names_windows_10 = false;
    for (DWORD i = 0; i < compatibility->count; ++i)
        if (compatibility->elements[i].type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS &&
            IsEqualGUID(compatibility->elements[i].id, windows_10))
            names_windows_10 = true;
    EXPECT_TRUE(names_windows_10);

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION run_level{};
    ASSERT_TRUE(QueryActCtxW(0, context.get(), nullptr, RunlevelInformationInActivationContext,
                             &run_level, sizeof run_level, &written))
        << GetLastError();
    EXPECT_EQ(run_level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_FALSE(run_level.UiAccess);
}

}  // namespace
}  // namespace tovmira
