/*
 * Runs a program on a pseudo-terminal and answers questions about the screen that libvterm builds
 * from its output. start() must come first, since it fills in the descriptors and pid that the
 * rest works on. Output moves only when something pumps: pump(), wait_until() and wait_exit() read
 * it into the emulator, while the screen getters report the state as of the last pump. A test
 * therefore sends input, waits on a predicate over the screen, and then reads cells or text. The
 * state lives in Impl, and nearly every method here forwards to it or combines a few of its calls.
 */
#include "pty_terminal.h"

#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "pty_spawn.h"
#include "pty_terminal_impl.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using std::chrono::milliseconds;

// Shift-Tab maps to the same key as Tab because libvterm takes Shift as a separate modifier, which
// press() adds.
VTermKey vterm_key(Key key) {
    switch (key) {
        case Key::kTab:
        case Key::kShiftTab:
            return VTERM_KEY_TAB;
        case Key::kEnter:
            return VTERM_KEY_ENTER;
        case Key::kEscape:
            return VTERM_KEY_ESCAPE;
        case Key::kBackspace:
            return VTERM_KEY_BACKSPACE;
        case Key::kUp:
            return VTERM_KEY_UP;
        case Key::kDown:
            return VTERM_KEY_DOWN;
        case Key::kLeft:
            return VTERM_KEY_LEFT;
        case Key::kRight:
            return VTERM_KEY_RIGHT;
        case Key::kHome:
            return VTERM_KEY_HOME;
        case Key::kEnd:
            return VTERM_KEY_END;
        case Key::kPageUp:
            return VTERM_KEY_PAGEUP;
        case Key::kPageDown:
            return VTERM_KEY_PAGEDOWN;
        case Key::kInsert:
            return VTERM_KEY_INS;
        case Key::kDelete:
            return VTERM_KEY_DEL;
    }
    return VTERM_KEY_NONE;
}

}  // namespace

// Defined here, like the destructor, because unique_ptr needs the complete Impl, which the public
// header only declares.
PtyTerminal::PtyTerminal() : impl_(std::make_unique<Impl>()) {}
PtyTerminal::~PtyTerminal() = default;

void PtyTerminal::start(const std::vector<std::string>& argv, const StartOptions& options) {
    Impl& t = *impl_;
    // A valid master descriptor marks the terminal as started. It is stored only after
    // spawn_on_pty returns, so a start that threw leaves the object unchanged and may be tried
    // again.
    if (t.master >= 0) throw std::logic_error("PtyTerminal::start called twice");
    const SpawnedProgram program = spawn_on_pty(argv, options);
    t.master = program.master;
    t.err_fd = program.stderr_fd;
    t.pid = program.pid;
    t.answer_resize_requests = options.answer_resize_requests;
    t.modes_at_start = program.modes;
    // libvterm takes rows before columns. The pty already has this size, and whatever the program
    // has written by now waits there until the first pump, so no output is laid out at another
    // size.
    vterm_set_size(t.vt, options.rows, options.cols);
}

termios PtyTerminal::modes() const {
    termios now{};
    // The master side reads the modes of the terminal the program has.
    if (::tcgetattr(impl_->master, &now) != 0) throw_errno(errno, "tcgetattr");
    return now;
}

const termios& PtyTerminal::modes_at_start() const {
    return impl_->modes_at_start;
}

pid_t PtyTerminal::pid() const {
    return impl_->pid;
}

bool PtyTerminal::running() {
    // Reaping first keeps the answer current; the pid test covers the time before start, when pid
    // is -1.
    impl_->reap();
    return impl_->pid > 0 && !impl_->reaped;
}

// Reads only what an earlier reap stored, so it stays empty after the program ends until
// running(), pump() or wait_exit() notices.
std::optional<int> PtyTerminal::exit_status() const {
    return impl_->status;
}

void PtyTerminal::send_signal(int signal) {
    // kill treats a pid of 0 or below as a group or as every process it may signal, and a reaped
    // pid may be reused by the kernel, so neither may reach it.
    if (impl_->pid <= 0 || impl_->reaped)
        throw std::logic_error("send_signal: program not running");
    if (::kill(impl_->pid, signal) < 0) throw_errno(errno, "kill");
}

std::optional<int> PtyTerminal::wait_exit(std::chrono::milliseconds timeout) {
    Impl& t = *impl_;
    const auto deadline = Clock::now() + timeout;
    while (!t.reaped) {
        // Before start there is nothing to wait for, so this returns at once instead of using up
        // the timeout.
        if (t.pid <= 0 || Clock::now() >= deadline) return std::nullopt;
        t.pump(milliseconds{remaining_ms(deadline, milliseconds{50})});
    }
    // The rest of the output: until every writer closed it, or (when a process the program
    // left behind holds the terminal open) until it stays quiet for a moment.
    while (t.can_change() && Clock::now() < deadline) {
        // A pump that sees nothing for 100 ms ends the drain. Running out of time here still
        // returns the status, because the program itself ended in time.
        if (!t.pump(milliseconds{remaining_ms(deadline, milliseconds{100})})) break;
    }
    return t.status;
}

bool PtyTerminal::pump(std::chrono::milliseconds timeout) {
    return impl_->pump(timeout);
}

bool PtyTerminal::wait_until(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // The predicate is tested before the deadline, so it runs at least once even with a zero
        // timeout, and once more after the last pump.
        if (pred()) return true;
        if (!impl_->can_change() || Clock::now() >= deadline) return false;
        // Slices of at most 50 ms let a predicate that depends on more than the output, such as
        // elapsed time, be tested again while the program is silent.
        impl_->pump(milliseconds{remaining_ms(deadline, milliseconds{50})});
    }
}

bool PtyTerminal::wait_for_text(std::string_view utf8, std::optional<int> row,
                                std::chrono::milliseconds timeout) {
    return wait_for_text(from_utf8(utf8), row, timeout);
}

bool PtyTerminal::wait_for_text(std::u32string_view text, std::optional<int> row,
                                std::chrono::milliseconds timeout) {
    return wait_until(
        [&] {
            if (row) return row_text(*row).find(text) != std::u32string::npos;
            return find_text(text).has_value();
        },
        timeout);
}

Size PtyTerminal::size() const {
    Size s;
    vterm_get_size(impl_->vt, &s.rows, &s.cols);
    return s;
}

Cell PtyTerminal::cell(int col, int row) const {
    return impl_->cell(col, row);
}

std::u32string PtyTerminal::text_at(int col, int row, int len) const {
    return impl_->text(col, row, len, nullptr);
}

std::string PtyTerminal::text_at_utf8(int col, int row, int len) const {
    return to_utf8(text_at(col, row, len));
}

std::u32string PtyTerminal::row_text(int row) const {
    return text_at(0, row, cols());
}

std::string PtyTerminal::row_utf8(int row) const {
    return to_utf8(row_text(row));
}

std::optional<Position> PtyTerminal::find_text(std::u32string_view text) const {
    for (int row = 0; row < rows(); ++row) {
        std::vector<int> columns;
        // The index in the line and the screen column differ once a wide character or combining
        // mark precedes the match. With a wide character in columns 0 and 1 and 'A' in column 2,
        // 'A' has index 1 and columns[1] gives 2. Each row is searched alone, so text wrapped over
        // two rows is not found.
        const std::u32string line = impl_->text(0, row, cols(), &columns);
        const auto at = line.find(text);
        if (at == std::u32string::npos) continue;
        return Position{at < columns.size() ? columns[at] : cols(), row};
    }
    return std::nullopt;
}

std::optional<Position> PtyTerminal::find_text(std::string_view utf8) const {
    return find_text(from_utf8(utf8));
}

std::string PtyTerminal::screen_dump() const {
    std::string out;
    for (int row = 0; row < rows(); ++row) {
        std::string line = row_utf8(row);
        // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which erases
        // the whole line.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

Position PtyTerminal::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(impl_->state, &pos);
    return Position{pos.col, pos.row};
}

bool PtyTerminal::cursor_visible() const {
    return impl_->cursor_visible;
}
bool PtyTerminal::altscreen() const {
    return impl_->altscreen;
}
MouseMode PtyTerminal::mouse_mode() const {
    return impl_->mouse;
}
std::optional<std::string> PtyTerminal::title() const {
    return impl_->title;
}
std::optional<std::string> PtyTerminal::icon_name() const {
    return impl_->icon_name;
}
int PtyTerminal::bell_count() const {
    return impl_->bells;
}
std::vector<Size> PtyTerminal::resize_requests() const {
    return impl_->resize_requests;
}

std::size_t PtyTerminal::total_bytes() const {
    return impl_->output.size();
}
void PtyTerminal::mark() {
    impl_->mark = impl_->output.size();
}
std::size_t PtyTerminal::bytes_since_mark() const {
    return impl_->output.size() - impl_->mark;
}
const std::string& PtyTerminal::output() const {
    return impl_->output;
}
std::string_view PtyTerminal::output_since_mark() const {
    // The view is taken before substr so that it points into output itself; substr on the string
    // would make a temporary. It is valid only until output next grows, so take it again after a
    // pump.
    return std::string_view(impl_->output).substr(impl_->mark);
}
const std::string& PtyTerminal::stderr_text() const {
    return impl_->err_text;
}

void PtyTerminal::send(std::string_view bytes) {
    impl_->send(bytes);
}

void PtyTerminal::press(Key key) {
    Impl& t = *impl_;
    // Replies still queued go out first, so that the buffer then holds the bytes of this key
    // alone.
    t.flush_replies();
    // libvterm encodes the key for the modes the program has set, such as application cursor keys,
    // and its output lands in replies.
    vterm_keyboard_key(t.vt, vterm_key(key),
                       key == Key::kShiftTab ? VTERM_MOD_SHIFT : VTERM_MOD_NONE);
    std::string bytes;
    // Swapping empties replies, so a later flush cannot send the key twice.
    bytes.swap(t.replies);
    t.send(bytes);
}

void PtyTerminal::mouse_press(int col, int row, MouseButton button) {
    // Mouse events are encoded without the emulator, so they are sent even when the program has
    // not asked for mouse reporting; mouse_reporting() tells whether it has.
    send(sgr_mouse(button, col, row, true));
}

void PtyTerminal::mouse_release(int col, int row, MouseButton button) {
    send(sgr_mouse(button, col, row, false));
}

void PtyTerminal::click(int col, int row) {
    send(sgr_mouse(MouseButton::kLeft, col, row, true) +
         sgr_mouse(MouseButton::kLeft, col, row, false));
}

void PtyTerminal::double_click(int col, int row) {
    const std::string one = sgr_mouse(MouseButton::kLeft, col, row, true) +
                            sgr_mouse(MouseButton::kLeft, col, row, false);
    send(one + one);
}

void PtyTerminal::wheel_up(int col, int row) {
    // A wheel step is a press alone, with no release to follow.
    send(sgr_mouse(MouseButton::kWheelUp, col, row, true));
}

void PtyTerminal::wheel_down(int col, int row) {
    send(sgr_mouse(MouseButton::kWheelDown, col, row, true));
}

void PtyTerminal::resize(int cols, int rows) {
    impl_->resize(cols, rows);
}

}  // namespace ironmarch::e2e
