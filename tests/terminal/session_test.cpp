// The session's hold on the terminal's open file: output that does not block while the
// editor runs, and the file status flags as found once it leaves, so that a shell, or a job
// run while the editor is stopped, finds the terminal as it was.
#include "terminal/session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "terminal/terminfo.h"

namespace ironmarch::terminal {
namespace {

// A pseudo-terminal: the editor's side and the side a terminal emulator reads.
struct Pty {
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    int master = -1;
    int slave = -1;
};

bool nonblocking(int fd) {
    return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
}

TEST(SessionTest, OutputBlocksAgainWheneverTheSessionIsLeft) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    ASSERT_FALSE(nonblocking(pty.slave));
    Session session(pty.slave, pty.slave, TerminalDescription{});
    EXPECT_FALSE(nonblocking(pty.slave)) << "changed before the session is entered";
    session.enter();
    EXPECT_TRUE(nonblocking(pty.slave));
    // A stop (Ctrl-Z) leaves the session and enters it again once continued.
    session.leave();
    EXPECT_FALSE(nonblocking(pty.slave));
    session.enter();
    EXPECT_TRUE(nonblocking(pty.slave));
    session.leave();
    EXPECT_FALSE(nonblocking(pty.slave));
}

}  // namespace
}  // namespace ironmarch::terminal
