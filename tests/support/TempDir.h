#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qftest {

// A fresh folder under /tmp, removed with everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes bytes to a file below the folder, creating parent folders; returns its full path.
    std::string write(std::string_view relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// Runs the enclosing scope with the working directory set to `dir`, restoring it afterwards.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::filesystem::path& dir);
    ~ScopedWorkingDir();

private:
    std::filesystem::path previous_;
};

std::string readFile(const std::filesystem::path& path);

} // namespace qftest
