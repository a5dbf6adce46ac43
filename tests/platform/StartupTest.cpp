// Start-up's own logic: the command line and the socket start-up contract.
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Arguments after argv[0] are joined with single blanks. A null vector, no arguments, a lone
// program name or a null argv[0] each give "". An empty first argument adds no blank, but a later
// one keeps its separator: "a", "", "b" gives "a" + " " + "" + " " + "b" = "a  b".
TEST(Startup, CommandLineJoinsTheArgumentsAfterTheProgramName) {
    struct Case {
        const char* name;
        std::vector<const char*> argv;
        bool nullVector;
        std::string want;
    };
    const Case cases[] = {
        {"no vector", {}, true, ""},
        {"no arguments", {}, false, ""},
        {"only the program name", {"quenfold"}, false, ""},
        {"two arguments, one with a blank", {"quenfold", "a", "b c"}, false, "a b c"},
        {"a null program name", {nullptr, "a"}, false, ""},
        {"an empty first argument adds no blank", {"quenfold", "", "b"}, false, "b"},
        {"an empty later argument keeps its blank", {"quenfold", "a", "", "b"}, false, "a  b"},
    };
    for (const Case& c : cases) {
        // The "no vector" row passes argc 0 with a null pointer.
        const char* const* argv = c.nullVector ? nullptr : c.argv.data();
        EXPECT_EQ(RUV::JoinCommandLine(static_cast<int>(c.argv.size()), argv), c.want) << c.name;
    }
}

// StartNetworking tries versions 2.2, 2.0, 1.1 and 1.0 in that order and stops at the first that
// returns 0. When all four fail, it sets networkError and stores "Could not init network: "
// followed by SocketErrorText of the reported code, even for code 0.
TEST(Startup, SocketStartupTriesEachVersionAndRecordsTheFailure) {
    struct Case {
        const char* name;
        int succeedAt;  // index of the first version that starts, -1 for none
        int error;
        bool networkError;
        std::string text;
        int calls;
    };
    const Case cases[] = {
        {"first version starts", 0, 0, false, "", 1},
        {"last version starts", 3, 0, false, "", 4},
        {"every version refused", -1, 10093, true, "Could not init network: WSAStartup not yet called", 4},
        {"network down", -1, 10050, true, "Could not init network: Network is down", 4},
        {"an unknown code", -1, 12345, true, "Could not init network: unknown", 4},
        {"code zero", -1, 0, true, "Could not init network: No error", 4},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> versions;
        // The fake start call records each requested version and succeeds only at index succeedAt;
        // the second callable supplies the error code.
        RUV::SocketLayer layer{[&](int major, int minor) {
                                   int index = static_cast<int>(versions.size());
                                   versions.emplace_back(major, minor);
                                   return index == c.succeedAt ? 0 : -1;
                               },
                               [&] { return c.error; }};
        RUV::NetworkState state = RUV::StartNetworking(layer);
        EXPECT_EQ(state.networkError, c.networkError) << c.name;
        EXPECT_EQ(state.lastErrorText, c.text) << c.name;
        ASSERT_EQ(static_cast<int>(versions.size()), c.calls) << c.name;
        const std::pair<int, int> order[] = {{2, 2}, {2, 0}, {1, 1}, {1, 0}};
        for (int i = 0; i < c.calls; ++i) EXPECT_EQ(versions[i], order[i]) << c.name;
    }
}

// Codes outside the table give "unknown". This covers 10005, which lies between listed codes, and
// negative codes.
TEST(Startup, SocketErrorTextTable) {
    const std::pair<int, const char*> cases[] = {
        {0, "No error"}, {10004, "Interrupted system call"}, {10049, "Can't assign requested address"},
        {10059, "Too many references, can't splice"}, {10101, "Graceful shutdown in progress"},
        {11004, "No host data of that type was found"}, {10005, "unknown"}, {-1, "unknown"},
    };
    for (auto [code, text] : cases) EXPECT_STREQ(RUV::SocketErrorText(code), text) << code;
}

} // namespace
