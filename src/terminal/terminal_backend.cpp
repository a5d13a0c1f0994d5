#include "terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <thread>

#include "terminal/input_decoder.h"
#include "terminal/screen_writer.h"
#include "terminal/session.h"
#include "terminal/signals.h"
#include "terminal/terminfo.h"

namespace ironmarch::terminal {
namespace {

using Clock = std::chrono::steady_clock;
using forms::Millis;

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
// One read takes up to this much input.
constexpr std::size_t kReadSize = 4096;
// How long the terminal has to answer a request to grow.
constexpr auto kResizeWait = std::chrono::milliseconds(250);
// Synchronized output: frames between these show at once where the terminal supports it.
constexpr int kSyncMode = 2026;
constexpr std::string_view kSyncQuery = "\x1b[?2026$p";
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

struct Size {
    int cols = 0;
    int rows = 0;
};

Size terminal_size() {
    winsize ws{};
    if (ioctl(kOut, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

bool fits(Size found, int cols, int rows) {
    return found.cols >= cols && found.rows >= rows;
}

Millis now_ms() {
    return std::chrono::duration_cast<Millis>(Clock::now().time_since_epoch());
}

bool is_terminating(int signo) {
    return std::find(std::begin(kTerminatingSignals), std::end(kTerminatingSignals), signo) !=
           std::end(kTerminatingSignals);
}

}  // namespace

bool utf8_locale() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) {
            name = value;
            break;
        }
    if (!name) return false;
    // language_territory.codeset@modifier; the codeset compared as the C library does, its
    // case and punctuation set aside ("UTF-8", "utf8").
    const std::string_view locale(name);
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string codeset;
    for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1))
        if (std::isalnum(static_cast<unsigned char>(c)))
            codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return codeset == "utf8";
}

// One taken-over terminal: its description, signals, session, decoder and the frames.
class TerminalBackend::Loop {
  public:
    Loop(TerminalDescription description, int cols, int rows);

    std::optional<forms::TimedEvent> next_event(int timeout_ms);
    void present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor);
    void beep() { out_ += description_.bell_string; }
    // Writes the frame presented last (if any) and whatever else waits to go out.
    void flush();

  private:
    void place();
    void redraw_all();
    // A signal from the pipe; returns the event for a terminating one.
    std::optional<forms::TimedEvent> on_signal(int signo);
    void take(const std::vector<Input>& inputs, Millis now);

    const TerminalDescription description_;
    const int cols_;
    const int rows_;
    Capabilities caps_;
    SignalPipe signals_;  // before the session: its handlers outlive the session's undo
    Session session_;
    InputDecoder decoder_;
    std::deque<forms::TimedEvent> queue_;  // events read but not yet handed out
    std::string out_;                      // bytes to go out ahead of the next frame
    forms::CellBuffer wanted_;
    std::optional<forms::CursorPos> wanted_cursor_;
    bool have_wanted_ = false;
    bool wanted_stale_ = false;  // the screen to show is in shown_, written already
    bool frame_due_ = false;
    forms::CellBuffer shown_;  // what the terminal shows, when shown_valid_
    bool shown_valid_ = false;
    CursorState cursor_;
    Place origin_;
    bool too_small_ = false;
    bool sync_ = false;
    bool expect_continue_ = false;  // the SIGCONT that ends our own stop
};

TerminalBackend::Loop::Loop(TerminalDescription description, int cols, int rows)
    : description_(std::move(description)),
      cols_(cols),
      rows_(rows),
      session_(kIn, kOut, description_),
      decoder_(description_.keys, utf8_locale()),
      wanted_(cols, rows),
      shown_(cols, rows) {
    caps_.colours = description_.colours;
    caps_.utf8 = utf8_locale();
    caps_.hide_cursor = description_.hide_cursor;
    caps_.show_cursor = description_.show_cursor;
    // Written with the first frame, which never waits for the answer to the query.
    out_ = session_.enter();
    out_ += kSyncQuery;
    cursor_.visible = description_.hide_cursor.empty();
    place();
    if (too_small_) redraw_all();
}

void TerminalBackend::Loop::place() {
    const Size size = terminal_size();
    too_small_ = !fits(size, cols_, rows_);
    caps_.cols = size.cols;
    caps_.rows = size.rows;
    origin_ = {std::max(0, (size.cols - cols_) / 2), std::max(0, (size.rows - rows_) / 2)};
}

void TerminalBackend::Loop::redraw_all() {
    // The terminal may show anything now: clear it and write everything again.
    if (wanted_stale_ && shown_valid_) wanted_ = shown_;
    wanted_stale_ = false;
    shown_valid_ = false;
    cursor_.at.reset();
    frame_due_ = have_wanted_;
    if (!too_small_) return;
    const std::string lines[] = {
        "Please enlarge the window to " + std::to_string(cols_) + " x " + std::to_string(rows_),
        "(it is now " + std::to_string(caps_.cols) + " x " + std::to_string(caps_.rows) + ")",
    };
    out_ += "\x1b[m\x1b[2J";
    const int first = std::max(0, (caps_.rows - 2) / 2);
    for (int i = 0; i < 2 && first + i < caps_.rows; ++i) {
        const int length = std::min(static_cast<int>(lines[i].size()), caps_.cols);
        const int col = std::max(0, (caps_.cols - length) / 2);
        out_ += "\x1b[" + std::to_string(first + i + 1) + ";" + std::to_string(col + 1) + "H";
        out_.append(lines[i], 0, static_cast<std::size_t>(length));
    }
    cursor_.at.reset();
}

void TerminalBackend::Loop::present(const forms::CellBuffer& screen,
                                    std::optional<forms::CursorPos> cursor) {
    wanted_ = screen;
    wanted_stale_ = false;
    wanted_cursor_ = cursor;
    have_wanted_ = true;
    frame_due_ = true;
}

void TerminalBackend::Loop::flush() {
    std::string bytes = std::move(out_);
    out_.clear();
    if (frame_due_ && have_wanted_ && !too_small_) {
        std::optional<Place> cursor;
        if (wanted_cursor_) cursor = Place{wanted_cursor_->col, wanted_cursor_->row};
        Frame frame =
            write_frame(shown_valid_ ? &shown_ : nullptr, wanted_, origin_, cursor, caps_, cursor_);
        if (!frame.bytes.empty()) {
            if (sync_) bytes += kSyncBegin;
            bytes += frame.bytes;
            if (sync_) bytes += kSyncEnd;
        }
        std::swap(shown_, wanted_);  // wanted_ is stale now, until the next present
        wanted_stale_ = true;
        shown_valid_ = true;
        cursor_ = frame.after;
    }
    frame_due_ = false;
    if (!bytes.empty()) write_all(kOut, bytes);
}

std::optional<forms::TimedEvent> TerminalBackend::Loop::on_signal(int signo) {
    if (is_terminating(signo)) return forms::TimedEvent{forms::SignalEvent{signo}, now_ms()};
    switch (signo) {
        case SIGWINCH:
            place();
            redraw_all();
            break;
        case SIGTSTP:
            // Give the terminal back, stop, and set everything up again once continued.
            session_.leave();
            SignalPipe::stop_process();
            expect_continue_ = true;
            out_ += session_.enter();
            place();
            redraw_all();
            break;
        case SIGCONT:
            if (expect_continue_) {
                expect_continue_ = false;
                break;
            }
            // Continued after a stop by someone else: whatever changed the terminal
            // meanwhile, put the modes and the whole screen back.
            out_ += session_.enter();
            place();
            redraw_all();
            break;
        default:
            break;
    }
    return std::nullopt;
}

void TerminalBackend::Loop::take(const std::vector<Input>& inputs, Millis now) {
    for (const Input& input : inputs) {
        if (const auto* report = std::get_if<ModeReport>(&input)) {
            if (report->mode == kSyncMode) sync_ = report->value == 1 || report->value == 2;
            continue;
        }
        if (too_small_) continue;  // input waits for a screen that fits
        if (const auto* mouse = std::get_if<forms::MouseEvent>(&input)) {
            forms::MouseEvent on_screen = *mouse;
            on_screen.col -= origin_.col;
            on_screen.row -= origin_.row;
            if (on_screen.col < 0 || on_screen.col >= cols_ || on_screen.row < 0 ||
                on_screen.row >= rows_)
                continue;
            queue_.push_back({on_screen, now});
        } else if (const auto* key = std::get_if<forms::KeyEvent>(&input)) {
            queue_.push_back({*key, now});
        } else if (const auto* paste = std::get_if<forms::PasteEvent>(&input)) {
            queue_.push_back({*paste, now});
        }
    }
}

std::optional<forms::TimedEvent> TerminalBackend::Loop::next_event(int timeout_ms) {
    const Millis start = now_ms();
    for (;;) {
        if (!queue_.empty()) {
            forms::TimedEvent event = std::move(queue_.front());
            queue_.pop_front();
            return event;
        }
        flush();

        // A timeout only when something is due: the Esc deadline or the caller's.
        std::optional<Millis> until;
        if (timeout_ms >= 0) until = start + Millis(timeout_ms);
        if (const auto due = decoder_.deadline()) until = until ? std::min(*until, *due) : *due;
        int wait = -1;
        if (until) wait = static_cast<int>(std::max<Millis::rep>(0, (*until - now_ms()).count()));

        pollfd fds[2] = {{kIn, POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
        const int ready = poll(fds, 2, wait);
        if (ready < 0 && errno != EINTR)
            return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now_ms()};
        const Millis now = now_ms();
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            for (int signo : signals_.take())
                if (auto event = on_signal(signo)) return event;
        }
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            char buffer[kReadSize];
            const ssize_t n = read(kIn, buffer, sizeof buffer);
            if (n > 0) {
                take(decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now),
                     now);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal has gone: end as the hang-up that usually comes with it would.
                return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now};
            }
        } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now};
        }
        if (const auto due = decoder_.deadline(); due && now >= *due)
            take(decoder_.expire(now), now);
        if (queue_.empty() && timeout_ms >= 0 && now - start >= Millis(timeout_ms))
            return std::nullopt;
    }
}

TerminalBackend::TerminalBackend() = default;

TerminalBackend::~TerminalBackend() {
    restore();
}

void TerminalBackend::open(int cols, int rows) {
    if (loop_) throw std::logic_error("the terminal is already open");
    if (!isatty(kIn) || !isatty(kOut))
        throw std::runtime_error("the editor needs a terminal on standard input and output");
    TerminalDescription description = load_description(kOut);
    Size found = terminal_size();
    if (!fits(found, cols, rows)) {
        // Ask once (CSI 8 ; rows ; cols t), then give the terminal a moment to answer.
        write_all(kOut, "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
        const auto deadline = Clock::now() + kResizeWait;
        while (!fits(found, cols, rows) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            found = terminal_size();
        }
        if (!fits(found, cols, rows))
            throw forms::IllegalFunctionCall(found.cols, found.rows, cols, rows);
    }
    loop_ = std::make_unique<Loop>(std::move(description), cols, rows);
    cols_ = cols;
    rows_ = rows;
}

std::optional<forms::TimedEvent> TerminalBackend::next_event(int timeout_ms) {
    if (!loop_) return std::nullopt;
    return loop_->next_event(timeout_ms);
}

void TerminalBackend::present(const forms::CellBuffer& screen,
                              std::optional<forms::CursorPos> cursor) {
    if (loop_) loop_->present(screen, cursor);
}

void TerminalBackend::flush() {
    if (loop_) loop_->flush();
}

void TerminalBackend::beep() {
    if (loop_) loop_->beep();
}

void TerminalBackend::restore() {
    loop_.reset();
}

}  // namespace ironmarch::terminal
