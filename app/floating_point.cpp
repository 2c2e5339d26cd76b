#include <cfenv>

#include "app/program.h"

namespace tovmira {

void prepare_floating_point() {
    std::feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);  // glibc: no exception ever traps
    std::fesetround(FE_TONEAREST);
}

}  // namespace tovmira
