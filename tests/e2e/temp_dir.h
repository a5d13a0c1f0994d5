// Temporary working directories for the end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ironmarch::e2e {

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it at the end (even
// where a test took away permissions).
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }
    // Writes the bytes to a file below the directory, creating parent directories.
    void write_file(const std::filesystem::path& name, std::string_view bytes) const;
    // The exact bytes of a file below the directory; throws std::system_error if unreadable.
    std::string read_file(const std::filesystem::path& name) const;

  private:
    std::filesystem::path path_;
};

}  // namespace ironmarch::e2e
