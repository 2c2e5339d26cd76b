/*
 * Copies the text into movable global memory and hands that memory to the clipboard as
 * CF_UNICODETEXT. The GlobalMemory holder releases the memory to the clipboard only once
 * SetClipboardData accepts it.
 */
#include "app/windows/clipboard_windows.h"

#include <cstring>
#include <string>

#include "app/windows/handles_windows.h"

namespace tovmira {

bool put_text_on_clipboard(HWND owner, std::wstring_view text) {
    std::wstring converted;
    // Room for about one line end in every 16 characters; more line ends only make the string
    // grow.
    converted.reserve(text.size() + text.size() / 16 + 1);
    for (wchar_t c : text) {
        // A "\r\n" already in the text becomes "\r\r\n".
        if (c == L'\n') converted += L'\r';
        converted += c;
    }
    // The + 1 copies the terminating null from c_str, which CF_UNICODETEXT requires.
    const std::size_t bytes = (converted.size() + 1) * sizeof(wchar_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) return false;
    void* target = GlobalLock(memory.get());
    if (target == nullptr) return false;
    std::memcpy(target, converted.c_str(), bytes);
    GlobalUnlock(memory.get());

    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    // Once SetClipboardData takes the memory, the clipboard owns it.
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
    if (placed) (void)memory.release();
    CloseClipboard();
    return placed;
}

}  // namespace tovmira
