#pragma once
#include <functional>
#include <string>

namespace RUV {

// The socket layer as start-up sees it: a start-up call per requested version (0 = success) and the
// error of the last failure. Linux needs no socket start-up, so the default succeeds at once; tests
// put a failing one in place.
struct SocketLayer {
    std::function<int(int major, int minor)> startup;
    std::function<int()> lastError;
};
SocketLayer DefaultSocketLayer();

struct NetworkState {
    bool networkError = false;
    std::string lastErrorText;  // "Could not init network: <error text>" after a failure
};

// Tries versions 2.2, 2.0, 1.1 and 1.0 and stops at the first that starts. Nothing else depends on
// the outcome: a failure is only recorded.
NetworkState StartNetworking(const SocketLayer& layer);

// The text of a socket error code; "unknown" for codes outside the table.
const char* SocketErrorText(int code);

} // namespace RUV
