#pragma once
#include <cstdint>

namespace RUV {

// The story runner's view of the save file: where the story resumes and the play time so far.
class ISaveFormat {
public:
    virtual ~ISaveFormat() = default;
    virtual void load(int32_t& stepValue, int32_t& playTime) = 0;
    // `completedStep` is the index of the step just finished; the story resumes one after it.
    virtual void save(int32_t completedStep, int32_t playTime, int32_t finished) = 0;
};

// Reads and writes the process-wide save location and stores it in the current profile.
class SaveFormat : public ISaveFormat {
public:
    void load(int32_t& stepValue, int32_t& playTime) override;
    // `finished` (1 after the story's last step) is accepted and not stored.
    void save(int32_t completedStep, int32_t playTime, int32_t finished) override;
};

} // namespace RUV
