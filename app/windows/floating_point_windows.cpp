#include <float.h>

#include "app/program.h"

namespace tovmira {

void prepare_floating_point() {
    _fpreset();
    _clearfp();
    // Every exception masked, rounding to nearest. On x86-64 doubles are computed in SSE2 with
    // their own 53-bit significand; the x87 precision control does not apply there, and the
    // runtime refuses _MCW_PC on this architecture.
    _controlfp(_MCW_EM, _MCW_EM);
    _controlfp(_RC_NEAR, _MCW_RC);
}

}  // namespace tovmira
