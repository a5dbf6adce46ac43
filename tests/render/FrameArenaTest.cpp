// The per-frame vertex memory: aligned pieces, and a request the machine cannot satisfy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/render/CRender.h"

TEST(FrameArena, PiecesAreAlignedAndAnImpossibleRequestGivesNull) {
    Kest3::FrameArena arena(1024);
    void* small = arena.Allocate(24);
    void* large = arena.Allocate(4096);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 16, 0u);
    // Half a terabyte: more than any test machine has, within what the sanitizers' allocator accepts.
    EXPECT_EQ(arena.Allocate(size_t(1) << 39), nullptr);
    // The arena still hands out memory that can be written after a refused request.
    void* after = arena.Allocate(64);
    ASSERT_NE(after, nullptr);
    std::memset(after, 0xAB, 64);
    arena.Reset();
}
