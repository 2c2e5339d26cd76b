// The process's table of the fifteen operations, filled with this layer's functions.
#include "http/winhttp/operations.h"

namespace tovmira {

WinHttpOperations& winhttp_operations() {
    static WinHttpOperations operations;
    return operations;
}

}  // namespace tovmira
