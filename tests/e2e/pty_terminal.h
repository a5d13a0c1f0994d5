// A program running in a pseudo-terminal whose output is read by libvterm, the independent
// terminal emulator of the end-to-end tests.
//
// Columns and rows are 0-based screen cells throughout. Every wait has a deadline; nothing here
// sleeps for a fixed time.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal_input.h"

namespace ironmarch::e2e {

inline constexpr std::chrono::milliseconds kDefaultTimeout{5000};

struct Position {
    int col = 0;
    int row = 0;
    bool operator==(const Position&) const = default;
};

struct Size {
    int cols = 0;
    int rows = 0;
    bool operator==(const Size&) const = default;
};

// One screen cell as the emulator holds it.
struct Cell {
    std::u32string chars;  // the code points in the cell (base and combining); empty when blank
    char32_t ch = U' ';    // the first code point, ' ' for a blank cell, 0 for the right half
                           // of a wide character
    int width = 1;         // 2 for the left half of a wide character, 0 for its right half
    int fg = -1;           // palette index 0..255; -1 for the terminal's default colour
    int bg = -1;
    // A direct (24-bit) colour as 0xRRGGBB, -1 for the others (whose fg and bg are then the
    // nearest of the 16 palette colours).
    int fg_rgb = -1;
    int bg_rgb = -1;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool blink = false;
    bool reverse = false;
};

// Mouse reporting as the program asked for it (DECSET 1000, 1002, 1003).
enum class MouseMode { kNone = 0, kClick = 1, kDrag = 2, kMove = 3 };

struct StartOptions {
    int cols = 80;
    int rows = 50;
    // Applied in order after the defaults (TERM=xterm-256color, LANG=C.UTF-8, LC_ALL=C.UTF-8);
    // a value of nullopt removes the variable. The inherited environment loses TERM, COLORTERM,
    // COLUMNS, LINES, LANG, LANGUAGE and every LC_* and NCURSES_* variable first, so that the
    // outer environment cannot change what the program sees.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::filesystem::path working_directory;  // empty: the test's own
    // Standard error through a pipe (read with stderr_text()) instead of the terminal.
    bool separate_stderr = false;
    // Whether a window resize request (CSI 8 ; rows ; cols t) resizes the emulator and the pty,
    // as a terminal that allows it does. Requests are recorded either way.
    bool answer_resize_requests = false;
};

class PtyTerminal {
  public:
    PtyTerminal();
    // Kills the program (and its process group) with SIGKILL if it is still running.
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Starts argv[0] (searched in PATH when it has no '/') with the pty as its controlling
    // terminal and as standard input, output and error. Throws std::system_error when the
    // program cannot be started (including a failed exec or chdir), std::logic_error when
    // called twice.
    void start(const std::vector<std::string>& argv, const StartOptions& options = {});

    pid_t pid() const;
    // Whether the program still runs (reaps it when it has ended).
    bool running();
    // The exit status once the program has ended: its exit code, or 128 + the signal.
    std::optional<int> exit_status() const;
    void send_signal(int signal);
    // Waits for the program to end, then feeds what remains of its output to the emulator, so
    // that the final screen and modes can be checked. nullopt when the deadline passes first.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = kDefaultTimeout);

    // Reads the program's output for up to `timeout` (returning early once something arrived),
    // feeds it to the emulator and sends the emulator's replies back. Returns whether anything
    // happened (output, end of output, the program's end).
    bool pump(std::chrono::milliseconds timeout = std::chrono::milliseconds{0});
    // Pumps until pred() holds or the deadline passes. Returns pred()'s last value; returns early
    // when the program has ended and all its output is read, since nothing can change any more.
    bool wait_until(const std::function<bool()>& pred,
                    std::chrono::milliseconds timeout = kDefaultTimeout);
    // Waits until the text shows on the given row, or on any row.
    bool wait_for_text(std::string_view utf8, std::optional<int> row = std::nullopt,
                       std::chrono::milliseconds timeout = kDefaultTimeout);
    bool wait_for_text(std::u32string_view text, std::optional<int> row = std::nullopt,
                       std::chrono::milliseconds timeout = kDefaultTimeout);

    // The screen.
    Size size() const;
    int cols() const { return size().cols; }
    int rows() const { return size().rows; }
    Cell cell(int col, int row) const;
    // The text of cells [col, col + len) of a row: a blank cell reads as ' ', a cell gives all
    // its code points, the right half of a wide character gives nothing. While every character
    // is one cell wide and has no combining marks, index i is column col + i.
    std::u32string text_at(int col, int row, int len) const;
    std::string text_at_utf8(int col, int row, int len) const;
    std::u32string row_text(int row) const;
    std::string row_utf8(int row) const;
    // The first cell where the text starts, searching rows top to bottom.
    std::optional<Position> find_text(std::u32string_view text) const;
    std::optional<Position> find_text(std::string_view utf8) const;
    bool contains(std::string_view utf8) const { return find_text(utf8).has_value(); }
    // Every row in UTF-8 with trailing blanks removed, one per line: for failure messages.
    std::string screen_dump() const;
    Position cursor() const;
    bool cursor_visible() const;
    bool altscreen() const;
    MouseMode mouse_mode() const;
    bool mouse_reporting() const { return mouse_mode() != MouseMode::kNone; }
    // Set by OSC 0 and OSC 2 (title) and OSC 0 and OSC 1 (icon name); nullopt if never set.
    std::optional<std::string> title() const;
    std::optional<std::string> icon_name() const;
    int bell_count() const;
    // The pty's modes (termios) now, even after the program ended, and as they were set up
    // before it started.
    termios modes() const;
    const termios& modes_at_start() const;

    // Every window resize request the program sent, in order.
    std::vector<Size> resize_requests() const;

    // Bytes received from the program (its output to the terminal; not standard error when it
    // is separate).
    std::size_t total_bytes() const;
    void mark();
    std::size_t bytes_since_mark() const;
    const std::string& output() const;
    std::string_view output_since_mark() const;
    // What the program wrote to standard error, when StartOptions::separate_stderr is set.
    const std::string& stderr_text() const;

    // Input, written to the program as a terminal would (throws std::system_error when the
    // program can no longer be written to).
    void send(std::string_view bytes);
    void press(Key key);
    void mouse_press(int col, int row, MouseButton button = MouseButton::kLeft);
    void mouse_release(int col, int row, MouseButton button = MouseButton::kLeft);
    void click(int col, int row);         // press and release
    void double_click(int col, int row);  // two clicks in one write
    void wheel_up(int col, int row);
    void wheel_down(int col, int row);
    // Resizes the emulator and the pty (the kernel sends SIGWINCH to the program).
    void resize(int cols, int rows);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ironmarch::e2e
