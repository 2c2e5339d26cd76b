// Text (GBK) and UTF-8 to the UTF-16 strings of the Win32 calls, and back, through the text
// library's code page 936.   SetWindowTextW(label, gbk_to_wide(text).c_str());
#pragma once

#include <string>
#include <string_view>

#include "text/types.h"

namespace tovmira {

// `text` (GBK) as UTF-16; bytes 936 cannot map become the system's substitutes.
std::wstring gbk_to_wide(TextView text);
// `wide` as GBK; characters 936 lacks become '?'.
Text wide_to_gbk(std::wstring_view wide);
// `utf8` as UTF-16 (for the window's own literals, which the sources hold in UTF-8).
std::wstring utf8_to_wide(std::string_view utf8);

}  // namespace tovmira
