// The parsers read a few bytes at a time (headers, one field, one line); the engine's file buffers
// them so that each read is a copy, not a system call. Each pair below reads the same file with the
// same request sizes through Kest3::File and through std::fread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace {

constexpr size_t kFileSize = 1 << 20;

// A 1 MiB file in /tmp, written once and removed at exit.
const std::string& fixturePath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/qf-file-bench-XXXXXX";
        int fd = mkstemp(pattern);
        std::vector<char> bytes(kFileSize);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        close(fd);
        std::atexit([] { unlink(fixturePath().c_str()); });
        return std::string(pattern);
    }();
    return path;
}

// Request sizes: 1..16 bytes, or with `withBlocks` every 64th request a 4..64 KiB block as a parser
// reading a picture or sound body after its header would.
std::vector<uint32_t> requestSizes(bool withBlocks) {
    std::vector<uint32_t> sizes;
    uint32_t state = 12345;
    size_t total = 0;
    while (total < kFileSize) {
        state = state * 214013u + 2531011u;
        uint32_t size = 1 + ((state >> 16) & 15);
        if (withBlocks && sizes.size() % 64 == 63) size = 4096u * (1 + ((state >> 20) & 15));
        sizes.push_back(size);
        total += size;
    }
    return sizes;
}

void readWithEngineFile(benchmark::State& state, bool withBlocks) {
    std::vector<uint32_t> sizes = requestSizes(withBlocks);
    std::vector<char> destination(65536);
    size_t bytes = 0;
    for (auto _ : state) {
        auto file = Kest3::GetFileSystem().Open(fixturePath(), "rb");
        for (uint32_t size : sizes) bytes += file->Read(destination.data(), size);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["reads"] = benchmark::Counter(static_cast<double>(sizes.size()) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}

void readWithStdio(benchmark::State& state, bool withBlocks) {
    std::vector<uint32_t> sizes = requestSizes(withBlocks);
    std::vector<char> destination(65536);
    size_t bytes = 0;
    for (auto _ : state) {
        FILE* file = std::fopen(fixturePath().c_str(), "rb");
        for (uint32_t size : sizes) bytes += std::fread(destination.data(), 1, size, file);
        std::fclose(file);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["reads"] = benchmark::Counter(static_cast<double>(sizes.size()) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}

void BM_SmallReads_KestFile(benchmark::State& state) { readWithEngineFile(state, false); }
void BM_SmallReads_Fread(benchmark::State& state) { readWithStdio(state, false); }
void BM_HeadersAndBlocks_KestFile(benchmark::State& state) { readWithEngineFile(state, true); }
void BM_HeadersAndBlocks_Fread(benchmark::State& state) { readWithStdio(state, true); }

BENCHMARK(BM_SmallReads_KestFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallReads_Fread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadersAndBlocks_KestFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadersAndBlocks_Fread)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
