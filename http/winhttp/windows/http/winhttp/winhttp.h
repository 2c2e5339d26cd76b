// The Windows build's WinHttp: the system's own declarations, with the fifteen functions also
// named in namespace tovmira, where http_fetch's table takes them. WinHttpOpen(...) as anywhere.
#pragma once

// The Windows build puts this header's root first on the quoted-include path, so that
// "http/winhttp/winhttp.h" means this file there and the layer over libcurl is never seen.
#include <windows.h>
// After windows.h, which it needs.
#include <winhttp.h>

namespace tovmira {

using ::WinHttpAddRequestHeaders;
using ::WinHttpCheckPlatform;
using ::WinHttpCloseHandle;
using ::WinHttpConnect;
using ::WinHttpCrackUrl;
using ::WinHttpOpen;
using ::WinHttpOpenRequest;
using ::WinHttpQueryDataAvailable;
using ::WinHttpQueryHeaders;
using ::WinHttpReadData;
using ::WinHttpReceiveResponse;
using ::WinHttpSendRequest;
using ::WinHttpSetCredentials;
using ::WinHttpSetOption;
using ::WinHttpSetTimeouts;

}  // namespace tovmira
