/*
 * An in-memory IFile over a copy of the given bytes. Read copies as much as remains from the
 * position and returns 0 at or past the end, Seek clamps negative positions to 0 but allows
 * seeking past the end, Write accepts nothing, and Reopen gives an independent file at the same
 * position.
 */
#pragma once
// An engine file over the fuzzer's bytes, so the decoders run exactly as on disk without touching it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/FileSystem.h"

class FuzzFile : public Kest3::IFile {
public:
    FuzzFile(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
    explicit FuzzFile(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t IsOpen() override { return 3; }
    const std::string& GetName() override { return name_; }
    uint32_t Read(void* buffer, uint32_t bytes) override
    {
        if (position_ >= int64_t(bytes_.size()))
            return 0;
        // Clamped to the bytes left, so a read near the end returns fewer than asked.
        const uint32_t n = uint32_t(std::min<int64_t>(bytes, int64_t(bytes_.size()) - position_));
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    uint32_t Write(const void*, uint32_t) override { return 0; }
    int64_t Tell() override { return position_; }
    void Seek(int64_t position) override { position_ = std::max<int64_t>(position, 0); }
    int64_t GetSize() override { return int64_t(bytes_.size()); }
    std::unique_ptr<IFile> Reopen() override
    {
        auto again = std::make_unique<FuzzFile>(bytes_);
        again->Seek(position_);
        return again;
    }

private:
    std::string bytes_;
    std::string name_ = "fuzz";
    int64_t position_ = 0;
};
