#include "analysis/console_output.h"

namespace tovmira {

// A Linux terminal takes the bytes as they are.
void prepare_utf8_console() {}

}  // namespace tovmira
