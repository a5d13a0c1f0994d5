#include "terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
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
#include "terminal/view_scroll.h"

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

ColourFacts colour_facts(const TerminalDescription& d) {
    ColourFacts facts;
    facts.terminfo_colours = d.colours;
    facts.terminfo_direct = d.direct_colour;
    if (const char* v = std::getenv("COLORTERM")) facts.colorterm = v;
    if (const char* v = std::getenv("NO_COLOR")) facts.no_color = v;
    return facts;
}

}  // namespace

// One taken-over terminal: its description, signals, session, decoder and the frames.
class TerminalBackend::Loop {
  public:
    // size: the terminal's, as open() found it.
    Loop(TerminalDescription description, std::optional<ColourChoice> colours, Size size);
    // Gives the terminal back, with its file status flags as they were found.
    ~Loop();

    std::optional<forms::TimedEvent> next_event(int timeout_ms);
    void present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor);
    void beep() { out_ += description_.bell_string; }
    // Writes the frame presented last (if any) and whatever else waits to go out.
    void flush();
    // The terminal's size as the kit was last told it.
    Size size() const { return told_; }

  private:
    // Reads the terminal's size; a new one is drawn afresh and told to the kit.
    void place();
    void redraw_all();
    // A signal from the signalfd; returns the event for a terminating one.
    std::optional<forms::TimedEvent> on_signal(int signo);
    // Continued: the modes and the whole screen set up again, where the terminal is ours.
    void resume();
    void take(const std::vector<Input>& inputs, Millis now);
    // Writes what the terminal takes now of the bytes waiting to go out, without waiting.
    void write_out();

    const TerminalDescription description_;
    Capabilities caps_;
    Signals signals_;  // before the session: the mask outlives the session's undo
    Session session_;
    InputDecoder decoder_;
    std::deque<forms::TimedEvent> queue_;  // events read but not yet handed out
    std::string out_;                      // bytes to go out ahead of the next frame
    std::string unwritten_;                // bytes written that the terminal has not taken yet
    bool gone_ = false;                    // writing to the terminal failed
    forms::CellBuffer wanted_;
    std::optional<forms::CursorPos> wanted_cursor_;
    bool have_wanted_ = false;
    bool wanted_stale_ = false;  // the screen to show is in shown_, written already
    bool frame_due_ = false;
    forms::CellBuffer shown_;  // what the terminal shows, when shown_valid_
    bool shown_valid_ = false;
    CursorState cursor_;
    // Where the frame written last lies in the terminal, and its size: what mouse reports
    // are measured against.
    Place origin_;
    Size written_{forms::kScreenCols, forms::kScreenRows};
    Size told_;
    bool sync_ = false;
};

TerminalBackend::Loop::Loop(TerminalDescription description, std::optional<ColourChoice> colours,
                            Size size)
    : description_(std::move(description)),
      session_(kIn, kOut, description_),
      decoder_(description_.keys, utf8_locale()) {
    caps_.colours = choose_colours(colours, colour_facts(description_));
    caps_.dim = description_.dim;
    caps_.erase_characters = description_.erase_characters;
    caps_.clear_to_eol = description_.clear_to_eol;
    caps_.back_colour_erase = description_.back_colour_erase;
    caps_.utf8 = utf8_locale();
    caps_.hide_cursor = description_.hide_cursor;
    caps_.show_cursor = description_.show_cursor;
    // Written with the first frame, which never waits for the answer to the query.
    out_ = session_.enter();
    out_ += kSyncQuery;
    cursor_.visible = description_.hide_cursor.empty();
    caps_.cols = size.cols;
    caps_.rows = size.rows;
    told_ = size;
}

TerminalBackend::Loop::~Loop() {
    session_.leave(unwritten_);
}

void TerminalBackend::Loop::write_out() {
    while (!unwritten_.empty()) {
        const ssize_t n = write(kOut, unwritten_.data(), unwritten_.size());
        if (n > 0) {
            unwritten_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Full for now (the rest goes when poll says there is room), or gone.
            if (!(n < 0 && errno == EAGAIN)) {
                gone_ = true;
                unwritten_.clear();
            }
            return;
        }
    }
}

void TerminalBackend::Loop::place() {
    const Size size = terminal_size();
    caps_.cols = size.cols;
    caps_.rows = size.rows;
    redraw_all();
    if (size.cols == told_.cols && size.rows == told_.rows) return;
    // Every state stays as it was: the kit only fits its view of the screen to the new size.
    told_ = size;
    queue_.push_back({forms::ResizeEvent{size.cols, size.rows}, now_ms()});
}

void TerminalBackend::Loop::redraw_all() {
    // The terminal may show anything now: clear it and write everything again.
    if (wanted_stale_ && shown_valid_) wanted_ = shown_;
    wanted_stale_ = false;
    shown_valid_ = false;
    cursor_.at.reset();
    cursor_.pen = Look{};  // what follows begins with a reset of the attributes
    frame_due_ = have_wanted_;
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
    // Continued in the background: nothing is written until the terminal is the editor's.
    if (!session_.entered()) return;
    // A terminal that has not taken the last frame yet gets the next one when it has: frames
    // due meanwhile become one.
    write_out();
    if (!unwritten_.empty()) return;
    std::string bytes = std::move(out_);
    out_.clear();
    if (frame_due_ && have_wanted_) {
        std::optional<Place> cursor;
        if (wanted_cursor_) cursor = Place{wanted_cursor_->col, wanted_cursor_->row};
        // Centred where the terminal is larger than the cells to show.
        written_ = {wanted_.cols(), wanted_.rows()};
        const Place origin{std::max(0, (caps_.cols - written_.cols) / 2),
                           std::max(0, (caps_.rows - written_.rows) / 2)};
        // A frame at another place than the last is written whole.
        if (origin != origin_) shown_valid_ = false;
        origin_ = origin;
        // A view that moved up or down: the terminal scrolls, the frame writes the rest.
        std::string scroll;
        if (shown_valid_) scroll = scroll_to_match(shown_, wanted_, origin_, caps_, cursor_);
        ScreenUpdate frame =
            write_frame(shown_valid_ ? &shown_ : nullptr, wanted_, origin_, cursor, caps_, cursor_);
        if (!frame.bytes.empty() || !scroll.empty()) {
            if (sync_) bytes += kSyncBegin;
            bytes += scroll;
            bytes += frame.bytes;
            if (sync_) bytes += kSyncEnd;
        }
        std::swap(shown_, wanted_);  // wanted_ is stale now, until the next present
        wanted_stale_ = true;
        shown_valid_ = true;
        cursor_ = frame.after;
    }
    frame_due_ = false;
    unwritten_ = std::move(bytes);
    write_out();
}

std::optional<forms::TimedEvent> TerminalBackend::Loop::on_signal(int signo) {
    if (is_terminating(signo)) return forms::TimedEvent{forms::SignalEvent{signo}, now_ms()};
    switch (signo) {
        case SIGWINCH:
            place();
            break;
        case SIGTSTP:
            // Give the terminal back, stop, and set everything up again once continued.
            session_.leave(unwritten_);
            unwritten_.clear();
            Signals::stop_process();
            // What was sent with the SIGCONT waits now (the shell's kill sends SIGTERM, then
            // SIGCONT): a signal that ends the editor is taken before the terminal is touched.
            for (int sent : signals_.take())
                if (is_terminating(sent))
                    return forms::TimedEvent{forms::SignalEvent{sent}, now_ms()};
            resume();
            break;
        case SIGCONT:
            // Continued after a stop by someone else, or brought to the foreground after bg:
            // whatever changed the terminal meanwhile, put the modes and the whole screen back.
            resume();
            break;
        default:
            break;
    }
    return std::nullopt;
}

void TerminalBackend::Loop::resume() {
    // In the background (continued by bg) the terminal is the shell's; the SIGCONT of a
    // later fg sets it up.
    if (!session_.in_foreground()) return;
    out_ += session_.enter();
    place();
}

void TerminalBackend::Loop::take(const std::vector<Input>& inputs, Millis now) {
    for (const Input& input : inputs) {
        if (const auto* report = std::get_if<ModeReport>(&input)) {
            if (report->mode == kSyncMode) sync_ = report->value == 1 || report->value == 2;
            continue;
        }
        if (const auto* mouse = std::get_if<forms::MouseEvent>(&input)) {
            forms::MouseEvent on_screen = *mouse;
            on_screen.col -= origin_.col;
            on_screen.row -= origin_.row;
            if (on_screen.col < 0 || on_screen.col >= written_.cols || on_screen.row < 0 ||
                on_screen.row >= written_.rows)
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

        // A timeout only when something is due: the decoder's (a lone Esc, a sequence cut
        // short, a paste's pause) or the caller's.
        std::optional<Millis> until;
        if (timeout_ms >= 0) until = start + Millis(timeout_ms);
        if (const auto due = decoder_.deadline()) until = until ? std::min(*until, *due) : *due;
        int wait = -1;
        if (until) wait = static_cast<int>(std::max<Millis::rep>(0, (*until - now_ms()).count()));

        if (gone_) return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now_ms()};
        // Room on the terminal is waited for beside input and signals, never alone.
        pollfd fds[3] = {{kIn, POLLIN, 0}, {signals_.fd(), POLLIN, 0}, {kOut, POLLOUT, 0}};
        const int ready = poll(fds, unwritten_.empty() ? 2 : 3, wait);
        if (ready < 0 && errno != EINTR)
            return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now_ms()};
        const Millis now = now_ms();
        if (ready > 0 && !unwritten_.empty() && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)))
            write_out();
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

TerminalBackend::TerminalBackend(std::optional<ColourChoice> colours) : colours_(colours) {}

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
        // Ask once (CSI 8 ; rows ; cols t), then give the terminal a moment to answer. A
        // terminal that stays smaller shows the screen through the kit's view, down to the
        // least size the kit works on.
        write_all(kOut, "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
        const auto deadline = Clock::now() + kResizeWait;
        while (!fits(found, cols, rows) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            found = terminal_size();
        }
        if (!fits(found, forms::kLeastCols, forms::kLeastRows))
            throw forms::IllegalFunctionCall(found.cols, found.rows, forms::kLeastCols,
                                             forms::kLeastRows);
    }
    loop_ = std::make_unique<Loop>(std::move(description), colours_, found);
}

int TerminalBackend::cols() const {
    return loop_ ? loop_->size().cols : forms::kScreenCols;
}

int TerminalBackend::rows() const {
    return loop_ ? loop_->size().rows : forms::kScreenRows;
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
