#include "model/file_helpers.h"

#include <signal.h>

namespace ironmarch::model::detail {

std::optional<int> open_regular(FileCalls& calls, const std::string& name, int flags,
                                struct stat& st) {
    const int fd = calls.open(name.c_str(), flags | kCommonFlags);
    if (fd < 0) return std::nullopt;
    if (calls.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls.close(fd);
        return std::nullopt;
    }
    return fd;
}

std::optional<FileStamp> stamp_of(FileCalls& calls, int fd) {
    struct stat st {};
    if (calls.fstat(fd, &st) != 0) return std::nullopt;
    return FileStamp::of(st);
}

bool process_alive(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace ironmarch::model::detail
