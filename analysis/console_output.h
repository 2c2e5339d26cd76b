// The console the command line prints to takes UTF-8: nothing to do on Linux; on Windows the
// console's output code page is set to UTF-8.   prepare_utf8_console();
#pragma once

namespace tovmira {

// Lets a console show the UTF-8 bytes the program writes; output to a file or a pipe is the
// same bytes either way.
void prepare_utf8_console();

}  // namespace tovmira
