// The fifteen WinHttp operations as one table that http_fetch calls through, filled with this
// layer's functions (a Windows build fills it from the system library instead).
//   HINTERNET session = winhttp_operations().WinHttpOpen(nullptr, 1, u"", nullptr, 0);
#pragma once

#include "http/winhttp/winhttp.h"

namespace tovmira {

// The type of a pointer to each operation.
using WinHttpCheckPlatform_function = decltype(&WinHttpCheckPlatform);
using WinHttpCrackUrl_function = decltype(&WinHttpCrackUrl);
using WinHttpOpen_function = decltype(&WinHttpOpen);
using WinHttpConnect_function = decltype(&WinHttpConnect);
using WinHttpOpenRequest_function = decltype(&WinHttpOpenRequest);
using WinHttpSetTimeouts_function = decltype(&WinHttpSetTimeouts);
using WinHttpSetCredentials_function = decltype(&WinHttpSetCredentials);
using WinHttpSetOption_function = decltype(&WinHttpSetOption);
using WinHttpAddRequestHeaders_function = decltype(&WinHttpAddRequestHeaders);
using WinHttpSendRequest_function = decltype(&WinHttpSendRequest);
using WinHttpReceiveResponse_function = decltype(&WinHttpReceiveResponse);
using WinHttpQueryDataAvailable_function = decltype(&WinHttpQueryDataAvailable);
using WinHttpReadData_function = decltype(&WinHttpReadData);
using WinHttpQueryHeaders_function = decltype(&WinHttpQueryHeaders);
using WinHttpCloseHandle_function = decltype(&WinHttpCloseHandle);

struct WinHttpOperations {
    WinHttpCheckPlatform_function WinHttpCheckPlatform = &tovmira::WinHttpCheckPlatform;
    WinHttpCrackUrl_function WinHttpCrackUrl = &tovmira::WinHttpCrackUrl;
    WinHttpOpen_function WinHttpOpen = &tovmira::WinHttpOpen;
    WinHttpConnect_function WinHttpConnect = &tovmira::WinHttpConnect;
    WinHttpOpenRequest_function WinHttpOpenRequest = &tovmira::WinHttpOpenRequest;
    WinHttpSetTimeouts_function WinHttpSetTimeouts = &tovmira::WinHttpSetTimeouts;
    WinHttpSetCredentials_function WinHttpSetCredentials = &tovmira::WinHttpSetCredentials;
    WinHttpSetOption_function WinHttpSetOption = &tovmira::WinHttpSetOption;
    WinHttpAddRequestHeaders_function WinHttpAddRequestHeaders = &tovmira::WinHttpAddRequestHeaders;
    WinHttpSendRequest_function WinHttpSendRequest = &tovmira::WinHttpSendRequest;
    WinHttpReceiveResponse_function WinHttpReceiveResponse = &tovmira::WinHttpReceiveResponse;
    WinHttpQueryDataAvailable_function WinHttpQueryDataAvailable =
        &tovmira::WinHttpQueryDataAvailable;
    WinHttpReadData_function WinHttpReadData = &tovmira::WinHttpReadData;
    WinHttpQueryHeaders_function WinHttpQueryHeaders = &tovmira::WinHttpQueryHeaders;
    WinHttpCloseHandle_function WinHttpCloseHandle = &tovmira::WinHttpCloseHandle;
};

// The process's table. Tests may replace entries (and put them back) while no call runs.
WinHttpOperations& winhttp_operations();

}  // namespace tovmira
