// Text on the Windows clipboard, with the line ends Windows programs expect there.
//   put_text_on_clipboard(window, L"周一\t52.38%\n");  // the clipboard holds "...\r\n"
#pragma once

#include <string_view>

#include <windows.h>

namespace tovmira {

// Puts `text` on the clipboard as Unicode text, each "\n" written as "\r\n", on behalf of
// `owner`. False when the clipboard could not be had; it then holds what it held.
bool put_text_on_clipboard(HWND owner, std::wstring_view text);

}  // namespace tovmira
