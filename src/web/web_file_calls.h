// The file calls of the editor in the page: the browser's in-memory file system, and the
// user's real file told each time a save has written into its copy there.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "model/file_calls.h"

namespace ironmarch::web {

class WebFileCalls : public model::FileCalls {
  public:
    // written: called with a file's absolute path when it is closed after a write into it;
    // false fails the close (EIO), so that the save reports its failure. opening: called with
    // the absolute path before a file (not a directory) is opened, to bring it up to date.
    explicit WebFileCalls(std::function<bool(const std::string&)> written,
                          std::function<void(const std::string&)> opening = {})
        : written_(std::move(written)), opening_(std::move(opening)) {}

    int open(const char* path, int flags) override;
    ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at) override;
    int close(int fd) override;

  private:
    struct Opened {
        std::string path;
        bool written = false;
    };
    std::function<bool(const std::string&)> written_;
    std::function<void(const std::string&)> opening_;
    std::map<int, Opened> opened_;
};

}  // namespace ironmarch::web
