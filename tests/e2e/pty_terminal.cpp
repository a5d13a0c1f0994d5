/*
 * Runs a program on a pseudo-terminal with libvterm as the emulator, and lets a test type into it,
 * wait for it and inspect the screen. Program output moves only while pump or write_all reads the
 * master side: feed records the bytes and passes them to libvterm, whose callbacks update the
 * fields of Impl and queue replies that flush_replies writes back. Queries of the screen, title or
 * output show the state as of the last such read and do no reading themselves. start must succeed
 * once before input can be sent, and the wait functions pump until their condition holds, nothing
 * more can come or the deadline passes.
 */
#include "pty_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>

#include "pty_spawn.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// libvterm marks the right half of a wide character with this code point.
constexpr uint32_t kWideContinuation = 0xFFFFFFFF;
// A CSI argument without the "more sub-parameters follow" flag, and the value of a missing one.
constexpr long kCsiArgMask = 0x7FFFFFFFL;

[[noreturn]] void throw_errno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Rounds up, so 0.4 ms left becomes a 1 ms poll rather than a busy loop of zero-length ones. A
// deadline already past gives 0, not a negative number, which poll would take as "wait forever".
int remaining_ms(Clock::time_point deadline, milliseconds cap) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, milliseconds{0}, cap).count());
}

VTermKey vterm_key(Key key) {
    switch (key) {
        // Both tabs share one libvterm key; press tells them apart by adding the shift modifier.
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

// The number of bytes at the end of s that begin a UTF-8 character without finishing it.
std::size_t unfinished_utf8(std::string_view s) {
    // Three bytes back is enough, since an unfinished character has at most three of its four
    // bytes. For a tail of E2 82, the first step skips 82, the second finds E2 with length 3 > 2
    // and returns 2. With AC added, length 3 equals back and the result is 0.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, s.size()); ++back) {
        const auto byte = static_cast<unsigned char>(s[s.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    // Empty input or nothing but continuation bytes: there is no start to wait for, so the bytes
    // go on to libvterm as they are.
    return 0;
}

}  // namespace

// The state behind PtyTerminal: the emulator, the process with its descriptors, and what the
// libvterm callbacks recorded. It must stay at one address, because libvterm is given this as the
// callbacks' user pointer.
struct PtyTerminal::Impl {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    VTermState* state = nullptr;

    int master = -1;
    // Set when reading finds the end. The descriptor itself stays open until destruction, so start
    // still refuses a second call.
    bool master_eof = false;
    int err_fd = -1;
    pid_t pid = -1;
    // Once true, the system may give the pid to another process, so it must not be signalled or
    // waited for again.
    bool reaped = false;
    // Stays empty while the program runs, and also when its status was collected elsewhere.
    std::optional<int> status;
    bool answer_resize_requests = false;

    // The raw bytes as read, including any still held back in utf8_tail. It only grows, so mark,
    // an offset into it, stays valid.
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
    // Set by on_csi while libvterm is parsing and carried out by feed afterwards, so the screen
    // does not change size in the middle of a parse.
    std::optional<Size> pending_resize;
    std::string utf8_tail;  // output not yet given to libvterm: an unfinished character

    // libvterm keeps pointers to these two tables, so they have to live as long as vt.
    VTermScreenCallbacks screen_callbacks{};
    VTermParserCallbacks fallbacks{};

    Impl() {
        // Rows come before columns here. This size holds only until start sets the requested one.
        vt = vterm_new(50, 80);
        if (vt == nullptr) throw std::runtime_error("vterm_new failed");
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        state = vterm_obtain_state(vt);
        screen_callbacks.settermprop = &Impl::on_settermprop;
        screen_callbacks.bell = &Impl::on_bell;
        vterm_screen_set_callbacks(screen, &screen_callbacks, this);
        fallbacks.csi = &Impl::on_csi;
        vterm_screen_set_unrecognised_fallbacks(screen, &fallbacks, this);
        // Without this, libvterm's screen layer keeps no separate buffer for the alternate screen.
        vterm_screen_enable_altscreen(screen, 1);
        vterm_output_set_callback(vt, &Impl::on_output, this);
        // The screen has to be reset before its first use. It comes last so that the callbacks are
        // already in place for whatever the reset reports.
        vterm_screen_reset(screen, 1);
    }

    ~Impl() {
        if (pid > 0 && !reaped) {
            // The child leads its own session and process group: end the group with it.
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            int st = 0;
            // Waiting without a timeout is possible because SIGKILL cannot be caught or ignored. A
            // signal to this process only restarts the wait.
            while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
            }
        }
        if (master >= 0) ::close(master);
        if (err_fd >= 0) ::close(err_fd);
        vterm_free(vt);
    }

    // A copy would free vt a second time and close the same descriptors, while libvterm went on
    // calling the first object.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    static int on_settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<Impl*>(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE:
                self->cursor_visible = val->boolean != 0;
                break;
            case VTERM_PROP_ALTSCREEN:
                self->altscreen = val->boolean != 0;
                break;
            case VTERM_PROP_MOUSE:
                // The cast relies on MouseMode numbering its values as libvterm does.
                self->mouse = static_cast<MouseMode>(val->number);
                break;
            // libvterm 0.1.4 hands over the whole string, NUL-terminated.
            case VTERM_PROP_TITLE:
                // A null string is stored as an empty title, which differs from nullopt, the state
                // before any title was set.
                self->title = val->string ? val->string : "";
                break;
            case VTERM_PROP_ICONNAME:
                self->icon_name = val->string ? val->string : "";
                break;
            default:
                break;
        }
        return 1;  // accepted: libvterm then stores the mode itself
    }

    static int on_bell(void* user) {
        ++static_cast<Impl*>(user)->bells;
        return 1;
    }

    // libvterm leaves window manipulation (CSI ... t) to us.
    static int on_csi(const char* leader, const long args[], int argcount, const char* intermed,
                      char command, void* user) {
        auto* self = static_cast<Impl*>(user);
        const bool plain =
            (leader == nullptr || *leader == '\0') && (intermed == nullptr || *intermed == '\0');
        // Accepts only CSI 8 ; rows ; columns t without leader or intermediate bytes. Returning 0
        // tells libvterm that the sequence was not handled.
        if (command != 't' || !plain || argcount < 3 || (args[0] & kCsiArgMask) != 8) return 0;
        const auto value = [&](int i) {
            const long v = args[i] & kCsiArgMask;
            // A missing argument has all the mask bits set and becomes 0.
            return v == kCsiArgMask || v > INT_MAX ? 0 : static_cast<int>(v);
        };
        // The sequence gives rows first: CSI 8;40;120t becomes 120 columns by 40 rows.
        const Size request{value(2), value(1)};
        self->resize_requests.push_back(request);
        // Each request is recorded, but one with a zero dimension is not queued, since resize
        // would throw on it.
        if (self->answer_resize_requests && request.cols > 0 && request.rows > 0) {
            self->pending_resize = request;
        }
        return 1;
    }

    static void on_output(const char* bytes, size_t len, void* user) {
        // Only collects. libvterm calls this in the middle of vterm_input_write, and writing to
        // the program there could read more output and re-enter the parser.
        static_cast<Impl*>(user)->replies.append(bytes, len);
    }

    // Collects the program's end without blocking. It returns true only on the call that notices
    // the end, so pump can count it as an event once.
    bool reap() {
        if (pid <= 0 || reaped) return false;
        int st = 0;
        const pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r == pid) {
            reaped = true;
            status = decode_status(st);
            return true;
        }
        if (r < 0 && errno == ECHILD) {  // reaped elsewhere: the status is lost
            reaped = true;
            return true;
        }
        return false;
    }

    // False means that no output or exit can arrive any more, or that nothing was started. The
    // wait functions use it to give up before their deadline.
    bool can_change() const {
        return (master >= 0 && !master_eof) || err_fd >= 0 || (pid > 0 && !reaped);
    }

    void resize(int cols, int rows) {
        if (cols <= 0 || rows <= 0) throw std::invalid_argument("resize to an empty screen");
        // The emulator changes before the pty, so it already has the new size when the kernel's
        // SIGWINCH makes the program redraw.
        vterm_set_size(vt, rows, cols);
        if (master >= 0) {
            const winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols),
                             0, 0};
            if (::ioctl(master, TIOCSWINSZ, &ws) < 0) throw_errno(errno, "TIOCSWINSZ");
        }
    }

    void feed(const char* bytes, std::size_t len) {
        output.append(bytes, len);
        // libvterm 0.1 decodes a character whose UTF-8 bytes come in two writes as two
        // replacement characters; a terminal does not. So an unfinished character at the end
        // waits for the rest.
        utf8_tail.append(bytes, len);
        // If the buffer ends in E2 82, those two bytes stay in utf8_tail and are completed by the
        // next read. Everything before them is parsed now.
        const std::size_t whole = utf8_tail.size() - unfinished_utf8(utf8_tail);
        vterm_input_write(vt, utf8_tail.data(), whole);
        utf8_tail.erase(0, whole);
        // Several requests in one chunk leave only the last one to carry out.
        if (pending_resize) {
            const Size s = *pending_resize;
            // Cleared before the call, so a resize that throws is not tried again with the next
            // output.
            pending_resize.reset();
            resize(s.cols, s.rows);
        }
    }

    // Reads all the program's output available now. Returns whether anything happened.
    bool read_master() {
        if (master < 0 || master_eof) return false;
        bool happened = false;
        char buffer[16384];
        for (;;) {
            // The loop ends at EAGAIN, which needs the non-blocking mode set by spawn_on_pty; on a
            // blocking descriptor it would hang once the output ran dry.
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                feed(buffer, static_cast<std::size_t>(n));
                happened = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // 0 or EIO: no process holds the terminal open any more.
            master_eof = true;
            // True even if no byte came, because reaching the end is itself a change the waiting
            // code should see.
            return true;
        }
        return happened;
    }

    bool read_stderr() {
        if (err_fd < 0) return false;
        bool happened = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(err_fd, buffer, sizeof buffer);
            if (n > 0) {
                err_text.append(buffer, static_cast<std::size_t>(n));
                happened = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            ::close(err_fd);
            // Marks the pipe as finished: pump stops polling it and can_change no longer counts
            // it.
            err_fd = -1;
            return true;
        }
        return happened;
    }

    // Writes everything to the program, reading its output meanwhile so that neither side can
    // block the other. Returns 0 or the errno of the failure.
    int write_all(std::string_view data) {
        if (master < 0) return EBADF;
        // One deadline covers the whole text; partial progress does not extend it.
        const auto deadline = Clock::now() + kDefaultTimeout;
        while (!data.empty()) {
            // The pty may take only part of the data. What it took is cut off the front and the
            // rest is tried again.
            const ssize_t n = ::write(master, data.data(), data.size());
            if (n > 0) {
                data.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
            if (Clock::now() >= deadline) return ETIMEDOUT;
            // After the end of output, POLLIN is left out, as read_master would do nothing with
            // it.
            pollfd p{master, static_cast<short>(POLLOUT | (master_eof ? 0 : POLLIN)), 0};
            if (::poll(&p, 1, remaining_ms(deadline, milliseconds{50})) > 0 &&
                (p.revents & POLLIN) != 0) {
                // A program blocked on writing its own output does not read input; draining that
                // output lets it go on. This can add to replies through feed.
                read_master();
            }
        }
        return 0;
    }

    // Sends the emulator's replies (to DSR, DA, ...) as a terminal does; a program that has gone
    // no longer gets them.
    void flush_replies() {
        while (!replies.empty()) {
            std::string data;
            // Writing may read more output and so queue new replies. The swap keeps data stable
            // during the write, and the loop picks up the newcomers.
            data.swap(replies);
            if (write_all(data) != 0) {
                replies.clear();
                return;
            }
        }
    }

    void send(std::string_view bytes) {
        // Replies answer output that came earlier, so they go out before the new input.
        flush_replies();
        // Checked here so that a missing start shows up as a logic error rather than as EBADF from
        // write_all.
        if (master < 0) throw std::logic_error("send: the terminal was not started");
        if (const int error = write_all(bytes); error != 0) throw_errno(error, "send to program");
    }

    bool pump(milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        // When the program has just ended, the poll below uses a zero timeout: output that is
        // ready is still read, but nothing is waited for.
        bool happened = reap();
        std::array<pollfd, 2> fds{};
        nfds_t count = 0;
        // Only live descriptors enter the array, packed from the front, so count is also the
        // number poll looks at.
        if (master >= 0 && !master_eof) fds[count++] = {master, POLLIN, 0};
        if (err_fd >= 0) fds[count++] = {err_fd, POLLIN, 0};
        if (count == 0) {
            // All output is read; only the program's end can still come.
            if (!happened && pid > 0 && !reaped) {
                ::poll(nullptr, 0, remaining_ms(deadline, milliseconds{10}));
                happened = reap();
            }
            return happened;
        }
        const int ms = happened ? 0 : remaining_ms(deadline, milliseconds{INT_MAX});
        const int r = ::poll(fds.data(), count, ms);
        // An interrupted poll counts as no event; the replies and the exit check below still run.
        if (r < 0 && errno != EINTR) throw_errno(errno, "poll");
        if (r > 0) {
            for (nfds_t i = 0; i < count; ++i) {
                // Any event leads to a read, not just POLLIN: a hang-up is noticed only when the
                // read meets the end.
                if (fds[i].revents == 0) continue;
                happened |= fds[i].fd == master ? read_master() : read_stderr();
            }
        }
        // The reads above may have produced replies, and a program waiting for one would otherwise
        // stall.
        flush_replies();
        // Catches a program that ended during the poll, so the caller need not pump again to learn
        // of it.
        happened |= reap();
        return happened;
    }

    void check_cell(int col, int row) const {
        int rows = 0;
        int cols = 0;
        vterm_get_size(vt, &rows, &cols);
        // Columns and rows count from 0: on an 80 x 24 screen, (79, 23) is the last valid cell.
        if (col < 0 || col >= cols || row < 0 || row >= rows) {
            throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row) +
                                    ") outside the " + std::to_string(cols) + " x " +
                                    std::to_string(rows) + " screen");
        }
    }

    // Packs a direct colour as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000. Default and
    // palette colours give -1.
    static int direct_rgb(const VTermColor& colour) {
        if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0 || !VTERM_COLOR_IS_RGB(&colour))
            return -1;
        return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
    }

    int colour_index(const VTermColor& colour) const {
        // The default flag is tested first because it comes on top of an ordinary colour value,
        // which would otherwise be reported as if the program had chosen it.
        if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0) return -1;
        if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
        // A direct colour: the nearest of the 16 palette colours.
        int best = 0;
        long best_distance = LONG_MAX;
        for (int i = 0; i < 16; ++i) {
            VTermColor p;
            vterm_state_get_palette_color(state, i, &p);
            const long dr = long{colour.rgb.red} - p.rgb.red;
            const long dg = long{colour.rgb.green} - p.rgb.green;
            const long db = long{colour.rgb.blue} - p.rgb.blue;
            const long distance = dr * dr + dg * dg + db * db;
            // The comparison is strict, so of two equally near palette colours the lower index
            // wins.
            if (distance < best_distance) best = i, best_distance = distance;
        }
        return best;
    }

    Cell cell(int col, int row) const {
        check_cell(col, row);
        VTermScreenCell c{};
        vterm_screen_get_cell(screen, VTermPos{row, col}, &c);
        Cell out;
        // The right half of a wide character gets width 0, by which text skips it.
        if (c.chars[0] == kWideContinuation) {
            out.ch = 0;
            out.width = 0;
        } else {
            // A cell may hold a base character followed by combining ones; a zero ends the list
            // early.
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
                out.chars += static_cast<char32_t>(c.chars[i]);
            }
            // A blank cell reads as a space in ch while chars stays empty, so the two cases remain
            // distinguishable.
            out.ch = out.chars.empty() ? U' ' : out.chars[0];
            out.width = c.width;
        }
        out.fg = colour_index(c.fg);
        out.bg = colour_index(c.bg);
        out.fg_rgb = direct_rgb(c.fg);
        out.bg_rgb = direct_rgb(c.bg);
        out.bold = c.attrs.bold != 0;
        out.underline = c.attrs.underline != 0;
        out.italic = c.attrs.italic != 0;
        out.blink = c.attrs.blink != 0;
        out.reverse = c.attrs.reverse != 0;
        return out;
    }

    // The text of [col, col + len) and, for each code point, the column it came from.
    std::u32string text(int col, int row, int len, std::vector<int>* columns) const {
        int rows = 0;
        int cols = 0;
        vterm_get_size(vt, &rows, &cols);
        check_cell(col, row);
        std::u32string out;
        // Clips at the right edge: column 75 with length 10 on 80 columns ends at 80. A negative
        // length gives empty text.
        const int end = std::min(cols, col + std::max(len, 0));
        for (int c = col; c < end; ++c) {
            const Cell cl = cell(c, row);
            if (cl.width == 0) continue;
            const std::u32string piece = cl.chars.empty() ? std::u32string(1, U' ') : cl.chars;
            out += piece;
            // Repeats the column for each code point of the cell. A wide character at column 0
            // followed by 'a' gives two code points and the columns 0 and 2.
            if (columns != nullptr) columns->insert(columns->end(), piece.size(), c);
        }
        return out;
    }
};

PtyTerminal::PtyTerminal() : impl_(std::make_unique<Impl>()) {}
PtyTerminal::~PtyTerminal() = default;

void PtyTerminal::start(const std::vector<std::string>& argv, const StartOptions& options) {
    Impl& t = *impl_;
    // master stays set after the program ends, so an object serves for one program only.
    if (t.master >= 0) throw std::logic_error("PtyTerminal::start called twice");
    // If this throws, no field has changed yet and start may be called again.
    const SpawnedProgram program = spawn_on_pty(argv, options);
    t.master = program.master;
    t.err_fd = program.stderr_fd;
    t.pid = program.pid;
    t.answer_resize_requests = options.answer_resize_requests;
    // The pty already has this size from spawn_on_pty, so only the emulator needs it.
    vterm_set_size(t.vt, options.rows, options.cols);
}

pid_t PtyTerminal::pid() const {
    return impl_->pid;
}

// Checks for the exit first, so the answer is current even without a pump.
bool PtyTerminal::running() {
    impl_->reap();
    return impl_->pid > 0 && !impl_->reaped;
}

// Does not look for the exit itself: the value appears after pump, running or a wait function has
// reaped the program.
std::optional<int> PtyTerminal::exit_status() const {
    return impl_->status;
}

void PtyTerminal::send_signal(int signal) {
    // After reaping, the pid could belong to an unrelated process. The signal goes to the program
    // alone, not to its group.
    if (impl_->pid <= 0 || impl_->reaped)
        throw std::logic_error("send_signal: program not running");
    if (::kill(impl_->pid, signal) < 0) throw_errno(errno, "kill");
}

// Waits first for the exit and then for the remaining output, both under one deadline. nullopt
// means the program was not started, did not end in time or had its status collected elsewhere.
std::optional<int> PtyTerminal::wait_exit(std::chrono::milliseconds timeout) {
    Impl& t = *impl_;
    const auto deadline = Clock::now() + timeout;
    while (!t.reaped) {
        if (t.pid <= 0 || Clock::now() >= deadline) return std::nullopt;
        // Capped at 50 ms because an exit does not wake poll while another process holds the
        // terminal open; each new pump checks again.
        t.pump(milliseconds{remaining_ms(deadline, milliseconds{50})});
    }
    // The rest of the output: until every writer closed it, or (when a process the program
    // left behind holds the terminal open) until it stays quiet for a moment.
    while (t.can_change() && Clock::now() < deadline) {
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
        // Tested before the deadline, so the predicate runs at least once even with a zero
        // timeout, and once more after the last pump.
        if (pred()) return true;
        if (!impl_->can_change() || Clock::now() >= deadline) return false;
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
            // Each row is searched by itself, so text that wraps onto the next row is not found. A
            // row outside the screen throws std::out_of_range.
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

// len counts columns, not characters: a wide character fills two columns but adds one code point.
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
        const std::u32string line = impl_->text(0, row, cols(), &columns);
        const auto at = line.find(text);
        if (at == std::u32string::npos) continue;
        // The match position counts code points and has to be mapped to a column. With a wide
        // character in front, 'a' is found at index 1, and columns[1] gives column 2.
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
        // "ab  " is cut from index 2. On a blank row the search gives npos, and adding 1 wraps to
        // 0, which empties the line.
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
    // The view points into the growing buffer, so it can dangle after the next pump, wait or send
    // that reads output.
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
    // Sends older replies first, so that the buffer then holds nothing but the bytes of this key.
    t.flush_replies();
    // libvterm encodes the key for the modes the program has set: Up is ESC [ A normally and ESC O
    // A in application cursor mode.
    vterm_keyboard_key(t.vt, vterm_key(key),
                       key == Key::kShiftTab ? VTERM_MOD_SHIFT : VTERM_MOD_NONE);
    std::string bytes;
    // Taken out of replies because the flush inside send drops errors silently, while bytes passed
    // to send make a failure throw.
    bytes.swap(t.replies);
    t.send(bytes);
}

void PtyTerminal::mouse_press(int col, int row, MouseButton button) {
    // Sent whatever mouse mode the program has chosen; a test that cares has to check mouse_mode
    // itself.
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
    // Both clicks go out in a single send, so no pause on this side can separate them.
    send(one + one);
}

void PtyTerminal::wheel_up(int col, int row) {
    // A wheel step is a press without a release.
    send(sgr_mouse(MouseButton::kWheelUp, col, row, true));
}

void PtyTerminal::wheel_down(int col, int row) {
    send(sgr_mouse(MouseButton::kWheelDown, col, row, true));
}

void PtyTerminal::resize(int cols, int rows) {
    // The program's redraw is not on the screen yet when this returns; it takes a later pump or
    // wait to read it.
    impl_->resize(cols, rows);
}

}  // namespace ironmarch::e2e
