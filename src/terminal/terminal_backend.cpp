#include "terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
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
#include "terminal/presenter.h"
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

// The terminal's size; nullopt where standard output is no terminal.
std::optional<Size> ask_size() {
    winsize ws{};
    if (ioctl(kOut, TIOCGWINSZ, &ws) != 0) return std::nullopt;
    return Size{ws.ws_col, ws.ws_row};
}

Size terminal_size() {
    return ask_size().value_or(Size{});
}

bool fits(Size found, int cols, int rows) {
    return found.cols >= cols && found.rows >= rows;
}

Millis now_ms() {
    return std::chrono::duration_cast<Millis>(Clock::now().time_since_epoch());
}

Capabilities capabilities(const TerminalDescription& d, std::optional<ColourChoice> colours,
                          Size size) {
    ColourFacts facts;
    facts.terminfo_colours = d.colours;
    facts.terminfo_direct = d.direct_colour;
    for (const char* name : kColourVariables)
        if (const char* v = std::getenv(name)) facts.env.emplace(name, v);
    return {d.drawing, choose_colours(colours, facts), utf8_locale(), size.cols, size.rows};
}

}  // namespace

// One taken-over terminal: its signals, session and decoder, and the frames it shows.
class TerminalBackend::Loop {
  public:
    // size: the terminal's, as open() found it.
    // modes: the terminal's as found, read from standard input.
    Loop(TerminalDescription description, std::optional<ColourChoice> colours, Size size,
         const termios& modes);
    // Gives the terminal back, with its file status flags as they were found.
    ~Loop();

    std::optional<forms::TimedEvent> next_event(int timeout_ms);
    void present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor) {
        presenter_.present(screen, cursor);
    }
    void beep() { presenter_.send(description_.bell_string); }
    // Writes the frame presented last (if any) and whatever else waits to go out. Continued
    // in the background, nothing is written until the terminal is the editor's again.
    void flush() {
        if (session_.entered()) presenter_.flush();
    }
    // The terminal's size as the kit was last told it.
    Size size() const { return told_; }

  private:
    // Reads the terminal's size; a new one is drawn afresh and told to the kit.
    void place();
    // Waits at most wait_ms (negative: without limit) for input, a signal or room on the
    // terminal, and takes what came; returns the event that ends the editor.
    std::optional<forms::TimedEvent> wait(int wait_ms);
    // A signal from the signalfd; returns the event for a terminating one.
    std::optional<forms::TimedEvent> on_signal(int signo);
    // Continued: the modes and the whole screen set up again, where the terminal is ours.
    void resume();
    void take(const std::vector<Input>& inputs, Millis now);

    const TerminalDescription description_;
    Signals signals_;  // before the session: the mask outlives the session's undo
    Session session_;
    InputDecoder decoder_;
    Presenter presenter_;
    std::deque<forms::TimedEvent> queue_;  // events read but not yet handed out
    Size told_;
};

TerminalBackend::Loop::Loop(TerminalDescription description, std::optional<ColourChoice> colours,
                            Size size, const termios& modes)
    : description_(std::move(description)),
      session_(kIn, kOut, modes, description_),
      decoder_(description_.keys, utf8_locale()),
      presenter_(kOut, capabilities(description_, colours, size)),
      told_(size) {
    presenter_.send(session_.enter());
    presenter_.ask_synchronized();
}

TerminalBackend::Loop::~Loop() {
    session_.leave(presenter_.take_unwritten());
}

void TerminalBackend::Loop::place() {
    const Size size = terminal_size();
    presenter_.redraw_all(size);
    if (size.cols == told_.cols && size.rows == told_.rows) return;
    // Every state stays as it was: the kit only fits its view of the screen to the new size.
    told_ = size;
    queue_.push_back({forms::ResizeEvent{size.cols, size.rows}, now_ms()});
}

std::optional<forms::TimedEvent> TerminalBackend::Loop::on_signal(int signo) {
    if (is_terminating(signo)) return forms::TimedEvent{forms::SignalEvent{signo}, now_ms()};
    switch (signo) {
        case SIGWINCH:
            place();
            break;
        case SIGTSTP:
            // Give the terminal back, stop, and set everything up again once continued.
            session_.leave(presenter_.take_unwritten());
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
    presenter_.send(session_.enter());
    place();
}

void TerminalBackend::Loop::take(const std::vector<Input>& inputs, Millis now) {
    for (const Input& input : inputs) {
        if (const auto* report = std::get_if<ModeReport>(&input)) {
            presenter_.on_mode_report(*report);
        } else if (const auto* mouse = std::get_if<forms::MouseEvent>(&input)) {
            if (const auto on_screen = presenter_.on_screen(*mouse))
                queue_.push_back({*on_screen, now});
        } else if (const auto* key = std::get_if<forms::KeyEvent>(&input)) {
            queue_.push_back({*key, now});
        } else if (const auto* paste = std::get_if<forms::PasteEvent>(&input)) {
            queue_.push_back({*paste, now});
        }
    }
}

std::optional<forms::TimedEvent> TerminalBackend::Loop::wait(int wait_ms) {
    // Room on the terminal is waited for beside input and signals, never alone. Input is read
    // only while the editor has the terminal: in the background (after bg) a read would stop
    // it, and the shell's keys are not the editor's.
    const int input = session_.entered() ? kIn : -1;
    pollfd fds[3] = {{input, POLLIN, 0}, {signals_.fd(), POLLIN, 0}, {kOut, POLLOUT, 0}};
    const int ready = poll(fds, presenter_.waiting() ? 3 : 2, wait_ms);
    if (ready < 0 && errno != EINTR) return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now_ms()};
    const Millis now = now_ms();
    if (ready > 0 && presenter_.waiting() && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)))
        presenter_.write_out();
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        for (int signo : signals_.take())
            if (auto event = on_signal(signo)) return event;
    }
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        char buffer[kReadSize];
        const ssize_t n = read(kIn, buffer, sizeof buffer);
        if (n > 0) {
            take(decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now), now);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal has gone: end as the hang-up that usually comes with it would.
            return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now};
        }
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now};
    }
    if (const auto due = decoder_.deadline(); due && now >= *due) take(decoder_.expire(now), now);
    return std::nullopt;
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
        int wait_ms = -1;
        if (until)
            wait_ms = static_cast<int>(std::max<Millis::rep>(0, (*until - now_ms()).count()));

        if (presenter_.gone()) return forms::TimedEvent{forms::SignalEvent{SIGHUP}, now_ms()};
        if (auto ending = wait(wait_ms)) return ending;
        if (queue_.empty() && timeout_ms >= 0 && now_ms() - start >= Millis(timeout_ms))
            return std::nullopt;
    }
}

TerminalBackend::TerminalBackend(std::optional<ColourChoice> colours) : colours_(colours) {}

TerminalBackend::~TerminalBackend() {
    restore();
}

void TerminalBackend::open(int cols, int rows) {
    if (loop_) throw std::logic_error("the terminal is already open");
    // Each question once: reading the modes asks whether standard input is a terminal, asking
    // the size whether standard output is one.
    termios modes{};
    const bool input_is_terminal = tcgetattr(kIn, &modes) == 0;
    const std::optional<Size> size = input_is_terminal ? ask_size() : std::nullopt;
    if (!size) throw std::runtime_error("the editor needs a terminal on standard input and output");
    TerminalDescription description = load_description(kIn);
    Size found = *size;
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
            throw forms::DisplayTooSmall(found.cols, found.rows, forms::kLeastCols,
                                         forms::kLeastRows);
    }
    loop_ = std::make_unique<Loop>(std::move(description), colours_, found, modes);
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
