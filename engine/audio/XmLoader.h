#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/XmModule.h"
#include "engine/platform/FileSystem.h"

namespace Kest3 {

class IFile;
class IModuleOutput;

// Loader results.
enum XmLoadResult : int {
    XmOk = 0,
    XmNoCallbacks = 1,
    XmFileAlreadyOpen = 2,
    XmCannotOpen = 3,
    XmNoHeaderMarker = 4,  // the byte after the module name is not 26
    XmOutOfMemory = 5,
    XmTooMany = 6,         // more than 32 channels (or none), or more than 16 samples in an instrument
};

// Buffered little-endian reading of a module file, 4096 bytes at a time. Reads past the end give zeros.
class ModuleReader {
public:
    int Open(const std::string& path);  // 0 success, 1 cannot open, 2 already open
    int Open(std::unique_ptr<IFile> file);
    void Close();
    uint8_t Read8();
    uint16_t Read16();
    uint32_t Read32();
    uint32_t ReadBlock(void* destination, uint32_t bytes);
    void Seek(int64_t position);
    int64_t Tell() const { return position_; }
    int64_t Size() const { return size_; }
    int64_t Left() const { return size_ > position_ ? size_ - position_ : 0; }
    // Some read or skip since Open went past the end (reads there give zeros): the file is shorter
    // than its own structures say. Kept through Close, so it can be asked after a load.
    bool RanPastEnd() const { return ranPastEnd_; }

private:
    bool Refill();

    std::unique_ptr<IFile> file_;
    int64_t size_ = 0;
    int64_t position_ = 0;      // logical position
    int64_t bufferStart_ = 0;   // file offset of buffer_[0]
    uint32_t bufferFill_ = 0;
    bool ranPastEnd_ = false;
    uint8_t buffer_[4096];
};

// Reads a whole module, handing every sample to `output` to become a buffer. Returns an XmLoadResult.
int LoadXmModule(ModuleReader& reader, XmModule& module, IModuleOutput* output);

} // namespace Kest3
