// The state behind PtyTerminal, shared by its two halves: the emulator (pty_emulator.cpp:
// libvterm, its callbacks and the screen read back) and the program (pty_io.cpp: the pty, the
// standard error pipe, the process and the pump between them).
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "pty_terminal.h"

namespace ironmarch::e2e {

using Clock = std::chrono::steady_clock;

[[noreturn]] inline void throw_errno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// The time left until the deadline, at most cap, in whole milliseconds as poll takes them.
inline int remaining_ms(Clock::time_point deadline, std::chrono::milliseconds cap) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds{0}, cap).count());
}

struct PtyTerminal::Impl {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermState* state = nullptr;

    int master = -1;
    bool master_eof = false;
    int err_fd = -1;
    pid_t pid = -1;
    bool reaped = false;
    std::optional<int> status;
    bool answer_resize_requests = false;
    termios modes_at_start{};

    std::string output;
    std::size_t mark = 0;
    std::string err_text;
    std::string replies;  // bytes the emulator sends to the program, not yet written

    bool cursor_visible = true;
    bool altscreen = false;
    MouseMode mouse = MouseMode::kNone;
    std::optional<std::string> title;
    std::optional<std::string> icon_name;
    int bells = 0;
    std::vector<Size> resize_requests;
    std::optional<Size> pending_resize;
    std::string utf8_tail;  // output not yet given to libvterm: an unfinished character

    VTermScreenCallbacks screen_callbacks{};
    VTermParserCallbacks fallbacks{};

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The emulator.
    Impl();
    static int on_settermprop(VTermProp prop, VTermValue* val, void* user);
    static int on_bell(void* user);
    static int on_csi(const char* leader, const long args[], int argcount, const char* intermed,
                      char command, void* user);
    static void on_output(const char* bytes, size_t len, void* user);
    void feed(const char* bytes, std::size_t len);
    void check_cell(int col, int row) const;
    static int direct_rgb(const VTermColor& colour);
    int colour_index(const VTermColor& colour) const;
    Cell cell(int col, int row) const;
    std::u32string text(int col, int row, int len, std::vector<int>* columns) const;

    // The program.
    ~Impl();
    bool reap();
    bool can_change() const;
    void resize(int cols, int rows);
    bool read_master();
    bool read_stderr();
    int write_all(std::string_view data);
    void flush_replies();
    void send(std::string_view bytes);
    bool pump(std::chrono::milliseconds timeout);
};

}  // namespace ironmarch::e2e
