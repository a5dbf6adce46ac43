// Runs registered bodies in fresh copies of the test program (see AudioFixtures.h).
#include "AudioFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace audiotest {

namespace {

std::map<std::string, ChildBody>& bodies() {
    // The map is a function-local static, so registrars that run during static initialisation in
    // other files find it already constructed.
    static std::map<std::string, ChildBody> registry;
    return registry;
}

class ChildDispatch : public ::testing::Environment {
public:
    void SetUp() override {
        // Without QF_AUDIO_CHILD the environment does nothing and the tests run normally.
        const char* name = std::getenv("QF_AUDIO_CHILD");
        if (!name)
            return;
        auto it = bodies().find(name);
        // In a child process the named body runs before any test, and its return value becomes the
        // exit status; an unknown name exits with 99.
        const int status = it == bodies().end() ? 99 : it->second();
        // _exit skips stdio flushing, so buffered output from the body would be lost without this
        // flush.
        std::fflush(nullptr);
        _exit(status);
    }
};

[[maybe_unused]] ::testing::Environment* const dispatch = ::testing::AddGlobalTestEnvironment(new ChildDispatch);

} // namespace

ChildBodyRegistrar::ChildBodyRegistrar(const char* name, ChildBody body) {
    bodies()[name] = body;
}

qftest::ChildResult runFreshProcess(const char* body, const std::vector<std::string>& env, int timeoutMs) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // Any setup failure returns a default ChildResult without starting a child.
    if (n <= 0)
        return {};
    // This must be called from inside a running test: the child reruns this executable filtered to
    // that one test, and the dispatch environment takes over before the test body runs.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> fullEnv = env;
    fullEnv.push_back(std::string("QF_AUDIO_CHILD=") + body);
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char cwd[4096] = {};
    if (!getcwd(cwd, sizeof cwd))
        return {};
    qftest::ChildResult result = qftest::runProgram(self, {filter}, fullEnv, cwd, timeoutMs);
    // Only the body's own output matters; drop the test runner's banner.
    const std::string banner = "Global test environment set-up.\n";
    const size_t at = result.output.find(banner);
    // If the banner is absent, the output is kept whole.
    if (at != std::string::npos)
        result.output.erase(0, at + banner.size());
    return result;
}

} // namespace audiotest
