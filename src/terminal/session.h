// One taken-over terminal: raw mode, the alternate screen, mouse reporting, bracketed paste
// and the hidden cursor, each set-up step with its undo.
//
// Raw mode keeps ISIG, so Ctrl-C, Ctrl-\ and Ctrl-Z still send their signals, and turns flow
// control off, so Ctrl-S cannot freeze the screen. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, and SIGTRAP and SIGSYS, which the processor and seccomp raise as faults too) writes
// the undo bytes built at start-up, puts the modes back and dies of it.
#pragma once

#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminfo.h"

namespace ironmarch::terminal {

class Session {
  public:
    // Saves the terminal's modes (std::system_error when fd is no terminal) and installs the
    // crash path; changes nothing yet.
    Session(int in_fd, int out_fd, const TerminalDescription& description);
    // Leaves the session if it is entered, removes the crash path.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Raw mode and output that does not block, at once; returns the bytes that set up the
    // screen and the modes, to be written ahead of the first frame. Again after a stop, or to
    // put the modes back after anything changed them.
    std::string enter();
    // Writes pending (what the terminal has not taken yet of the last frame) and the undo bytes
    // (ending synchronized output too), waiting at most kRestorePatience for a terminal that
    // does not read, and puts the saved modes and the output's file status flags back: a
    // shell, or a job run while the editor is stopped, finds the terminal as it was.
    void leave(std::string_view pending = {});
    bool entered() const { return entered_; }
    // Whether the editor's process group has the terminal: only then may its modes be set,
    // since setting them from the background stops the editor (SIGTTOU). A terminal that is
    // no controlling terminal has no foreground and is always the editor's.
    bool in_foreground() const;

    // What leave() writes, in the order written.
    const std::string& undo_bytes() const { return undo_bytes_; }

  private:
    struct Step {
        std::string set;
        std::string undo;
    };

    int in_fd_;
    int out_fd_;
    int out_flags_;  // the output's file status flags as found
    termios saved_{};
    termios raw_{};
    std::vector<Step> steps_;
    std::string undo_bytes_;
    bool entered_ = false;
};

// How long giving the terminal back waits for a terminal that does not read.
inline constexpr std::chrono::milliseconds kRestorePatience{1000};

// Writes all of bytes to fd, looping on partial writes and EINTR, and waiting at most patience
// for room where fd does not block; false when the terminal is gone or the time is up.
bool write_all(int fd, std::string_view bytes,
               std::chrono::milliseconds patience = kRestorePatience);

}  // namespace ironmarch::terminal
