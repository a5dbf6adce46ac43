// How long checking the demo game takes: every story line, dialog, art folder, picture, sound, font and
// text, as `quenfold-check` does it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "check/Checker.h"

namespace {

const std::string& demoFolder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/qf_bench_check_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) return std::string();
        const std::string command = std::string(QF_DEMO_BUILDER) + " " + made + " > /dev/null";
        return std::system(command.c_str()) == 0 ? std::string(made) : std::string();
    }();
    return path;
}

void BM_CheckDemo(benchmark::State& state) {
    const std::string& dir = demoFolder();
    if (dir.empty()) {
        state.SkipWithError("the demo builder failed");
        return;
    }
    std::size_t files = 0;
    int problems = 0;
    for (auto _ : state) {
        QuenfoldCheck::CheckResult result = QuenfoldCheck::CheckGame(dir);
        files = result.report.filesChecked();
        problems = result.report.problemCount();
        benchmark::DoNotOptimize(result);
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["problems"] = problems;
}
// Wall time depends on what else the machine runs; the CPU column is the checker's own work.
BENCHMARK(BM_CheckDemo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // As the program does.
    QuenfoldCheck::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(demoFolder());
    return 0;
}
