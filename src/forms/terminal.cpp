#include "forms/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "forms/glyph.h"
#include "forms/mouse_report.h"

// Last, so that its macros meet none of the code above; the wide-character interface, and
// the curses functions as functions rather than macros.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace ironmarch::forms {
namespace {

using Clock = std::chrono::steady_clock;

// Shared with the signal handlers, which can reach nothing else: which termination signal
// arrived, whether the program was continued after a stop, and the terminal modes to put
// back when the program crashes.
volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_have_saved_modes = 0;
termios g_saved_modes{};

// What the crash path writes: mouse reporting off, attributes reset, the normal screen,
// the cursor keys and keypad back in normal mode, the cursor shown. Fixed bytes, so that
// the handler only has to write them.
constexpr std::string_view kCrashRestore =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[0m\x1b[?1049l\x1b[?1l\x1b>\x1b[?25h";

// Written after endwin: whatever ncurses sent itself, mouse reporting is off and the cursor
// is shown. Unlike kCrashRestore it does not leave the alternate screen, which endwin has
// done already; a second leave would move the cursor back to where it was when the editor
// started.
constexpr std::string_view kModesOff = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?25h";

// Mouse reporting with SGR coordinates, one mode at a time.
constexpr std::string_view kSgrMouseModes = "\x1b[?1000h\x1b[?1006h";

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Button 1 pressed and released, the wheel. Raw presses and releases: the kit decides what
// is a click or a double click. The other buttons are left to ncurses, which drops them.
constexpr mmask_t kMouseEvents =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED;

// The sequences terminals send for the editing keys in both cursor-key modes and in the
// VT220 and rxvt forms. A terminal description names one form of each key, but terminals
// (and terminals inside terminals) differ in which one they send.
constexpr std::pair<const char*, int> kKeySequences[] = {
    {"\x1b[A", KEY_UP},   {"\x1b[B", KEY_DOWN},  {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},   {"\x1bOB", KEY_DOWN},  {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME}, {"\x1bOH", KEY_HOME},  {"\x1b[1~", KEY_HOME},  {"\x1b[7~", KEY_HOME},
    {"\x1b[F", KEY_END},  {"\x1bOF", KEY_END},   {"\x1b[4~", KEY_END},   {"\x1b[8~", KEY_END},
    {"\x1b[2~", KEY_IC},  {"\x1b[3~", KEY_DC},   {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE},
    {"\x1b[Z", KEY_BTAB}, {"\x1bOM", KEY_ENTER},
};

// The key codes under which ncurses hands over the prefixes of mouse reports, whose rest
// the editor reads itself (forms/mouse_report.h says why).
constexpr int kSgrReportKey = KEY_MAX + 1;
constexpr int kX10ReportKey = KEY_MAX + 2;
constexpr std::pair<const char*, int> kReportPrefixes[] = {
    {"\x1b[<", kSgrReportKey},
    {"\x1b[M", kX10ReportKey},
};
// How long the rest of a report may take to follow its prefix.
constexpr int kReportByteWaitMs = 50;

// How often a wait without limit wakes up to look at the signal flags.
constexpr int kWakeMs = 100;
// How long the terminal has to answer a request to grow.
constexpr auto kResizeWait = std::chrono::milliseconds(250);

void on_stop_signal(int signo) {
    g_stop_signal = signo;
}

void on_continue(int) {
    g_continued = 1;
}

// What each crash signal did before the editor started: the crash handler hands the signal
// on to it (to the default action, or to a sanitizer's report).
struct sigaction g_crash_previous[std::size(kCrashSignals)];

// Async-signal-safe: write, tcsetattr, sigaction and raise only. A fault raised by the
// processor happens again when the handler returns, now under the previous action, with its
// own address; a signal sent by kill or abort is raised again.
void on_crash(int signo, siginfo_t* info, void*) {
    const ssize_t written = write(STDOUT_FILENO, kCrashRestore.data(), kCrashRestore.size());
    (void)written;  // nothing more can be done about a failed write here
    if (g_have_saved_modes) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] != signo) continue;
        struct sigaction previous = g_crash_previous[i];
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
            previous.sa_handler = SIG_DFL;  // an ignored crash would carry on crashing
        sigaction(signo, &previous, nullptr);
    }
    if (info == nullptr || info->si_code <= 0) raise(signo);
}

void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone; nothing to restore any more
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

struct Size {
    int cols = 0;
    int rows = 0;
};

Size terminal_size() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

bool fits(Size found, int cols, int rows) {
    return found.cols >= cols && found.rows >= rows;
}

// Whether the terminal has gone (its other end closed): reads then fail at once, and
// waiting for input would spin without end.
bool terminal_gone() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

Millis now_ms() {
    return std::chrono::duration_cast<Millis>(Clock::now().time_since_epoch());
}

std::optional<KeyEvent> character_key(wint_t ch) {
    switch (ch) {
        case L'\r':
        case L'\n':
            return KeyEvent{Key::Enter};
        case 0x1B:
            return KeyEvent{Key::Escape};
        case L'\t':
            return KeyEvent{Key::Tab};
        case 0x7F:
        case 0x08:
            return KeyEvent{Key::Backspace};
        default:
            break;
    }
    // Other control codes (C0 and C1) are no keys of the editor.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return std::nullopt;
    return KeyEvent{Key::Character, static_cast<char32_t>(ch), std::iswupper(ch) != 0};
}

// The function keys of the editor by their ncurses codes. Terminals name Home and End in
// several ways (the VT220 "Find" and "Select" keys, "lower left", the corners of the keypad).
struct FunctionKey {
    int code;
    KeyEvent key;
};
// clang-format off
constexpr FunctionKey kFunctionKeys[] = {
    {KEY_ENTER, {Key::Enter}},         {KEY_BTAB, {Key::BackTab}},
    {KEY_BACKSPACE, {Key::Backspace}}, {KEY_DC, {Key::Delete}},         {KEY_IC, {Key::Insert}},
    {KEY_LEFT, {Key::Left}},           {KEY_RIGHT, {Key::Right}},
    {KEY_UP, {Key::Up}},               {KEY_DOWN, {Key::Down}},
    {KEY_SLEFT, {Key::Left, 0, true}}, {KEY_SRIGHT, {Key::Right, 0, true}},
    {KEY_SR, {Key::Up, 0, true}},      {KEY_SF, {Key::Down, 0, true}},
    {KEY_HOME, {Key::Home}},           {KEY_FIND, {Key::Home}},         {KEY_A1, {Key::Home}},
    {KEY_END, {Key::End}},             {KEY_SELECT, {Key::End}},        {KEY_LL, {Key::End}},
    {KEY_C1, {Key::End}},
    {KEY_SHOME, {Key::Home, 0, true}}, {KEY_SEND, {Key::End, 0, true}},
    {KEY_PPAGE, {Key::PageUp}},        {KEY_A3, {Key::PageUp}},
    {KEY_NPAGE, {Key::PageDown}},      {KEY_C3, {Key::PageDown}},
};
// clang-format on

std::optional<KeyEvent> function_key(wint_t code) {
    for (int n = 1; n <= 12; ++n) {
        if (code == static_cast<wint_t>(KEY_F(n)))
            return KeyEvent{static_cast<Key>(static_cast<int>(Key::F1) + n - 1)};
    }
    for (const FunctionKey& f : kFunctionKeys) {
        if (static_cast<wint_t>(f.code) == code) return f.key;
    }
    return std::nullopt;
}

}  // namespace

bool utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// One taken-over terminal. The constructor performs the set-up steps, each of which
// records how to undo it; the destructor undoes them in reverse order, so that the terminal
// is given back as it was found however far the set-up got.
class TerminalBackend::Session {
  public:
    Session(int cols, int rows);
    ~Session() { undo_all(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::optional<TimedEvent> next_event(int timeout_ms);
    void present(const CellBuffer& screen, std::optional<CursorPos> cursor);

  private:
    enum class Colours { None, Eight, Sixteen };

    // How a PC attribute is drawn: a curses colour pair and attributes.
    struct Look {
        int pair = 0;
        attr_t attrs = A_NORMAL;
    };

    void set_up();
    void step(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
    void undo_all();
    void catch_signal(int signo, void (*handler)(int), int flags);
    void keep_disposition(int signo);
    void set_up_colours();
    void enable_mouse();

    std::optional<Event> translate(int kind, wint_t code);
    void read_report(MouseProtocol protocol);
    void read_mouse();
    // A report in terminal cells moved onto the editor's screen; nothing outside it.
    std::optional<MouseEvent> on_screen(MouseEvent event) const;
    void redraw_all();
    void place();
    void draw_notice();
    void put(int col, int row, const Cell& cell);
    Look look(std::uint8_t attr);
    int pair_for(int fore, int back);
    void update();
    void set_cursor_visible(bool visible);

    static inline bool open_ = false;  // the signal flags allow one session at a time

    const int cols_;
    const int rows_;
    const bool utf8_;
    std::vector<std::function<void()>> undo_;
    std::vector<char> signal_stack_;
    SCREEN* screen_ = nullptr;
    Colours colours_ = Colours::None;
    std::array<int, 256> pairs_{};  // by terminal foreground * 16 + background; -1: none left
    int next_pair_ = 1;
    int left_ = 0;  // where the screen's top left cell lies in the terminal
    int top_ = 0;
    bool too_small_ = false;
    CellBuffer shown_;  // the last presented screen, which the terminal shows
    std::optional<CursorPos> cursor_;
    std::deque<MouseEvent> pending_;  // mouse reports read but not yet handed out
    bool presented_ = false;
    bool resend_mouse_modes_ = false;
    int cursor_visible_ = -1;  // unknown at first
};

TerminalBackend::Session::Session(int cols, int rows)
    : cols_(cols), rows_(rows), utf8_(utf8_locale()), shown_(cols, rows) {
    if (open_) throw std::logic_error("the terminal is already open");
    open_ = true;
    step([] { open_ = false; });
    try {
        set_up();
    } catch (...) {
        undo_all();
        throw;
    }
}

void TerminalBackend::Session::undo_all() {
    while (!undo_.empty()) {
        auto undo = std::move(undo_.back());
        undo_.pop_back();
        undo();
    }
}

void TerminalBackend::Session::catch_signal(int signo, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;  // no SA_RESTART: a signal ends the wait for input at once
    struct sigaction old {};
    if (sigaction(signo, &action, &old) != 0)
        throw std::system_error(errno, std::generic_category(), "sigaction");
    step([signo, old] { sigaction(signo, &old, nullptr); });
}

void TerminalBackend::Session::keep_disposition(int signo) {
    struct sigaction old {};
    if (sigaction(signo, nullptr, &old) != 0) return;
    step([signo, old] { sigaction(signo, &old, nullptr); });
}

void TerminalBackend::Session::set_up() {
    // The terminal modes as found, before ncurses changes any of them.
    termios found{};
    if (tcgetattr(STDIN_FILENO, &found) != 0)
        throw std::system_error(errno, std::generic_category(), "tcgetattr");
    g_saved_modes = found;
    g_have_saved_modes = 1;
    step([found] {
        g_have_saved_modes = 0;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &found);
    });

    // The crash path, on its own stack so that it runs even when the stack overflowed.
    signal_stack_.resize(std::max<std::size_t>(64 * 1024, MINSIGSTKSZ));
    stack_t stack{};
    stack.ss_sp = signal_stack_.data();
    stack.ss_size = signal_stack_.size();
    stack_t old_stack{};
    if (sigaltstack(&stack, &old_stack) == 0)
        step([old_stack] { sigaltstack(&old_stack, nullptr); });
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        struct sigaction action {};
        action.sa_sigaction = on_crash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        const int signo = kCrashSignals[i];
        if (sigaction(signo, &action, &g_crash_previous[i]) != 0)
            throw std::system_error(errno, std::generic_category(), "sigaction");
        step([signo, i] { sigaction(signo, &g_crash_previous[i], nullptr); });
    }

    // Installed before ncurses starts, which then leaves SIGINT and SIGTERM alone instead
    // of ending the program itself.
    g_stop_signal = 0;
    g_continued = 0;
    for (int signo : kStopSignals) catch_signal(signo, on_stop_signal, 0);
    catch_signal(SIGCONT, on_continue, 0);
    catch_signal(SIGPIPE, SIG_IGN, 0);
    // ncurses handles SIGTSTP (leaving and re-entering its modes around the stop) and
    // SIGWINCH (KEY_RESIZE) itself; what was there before comes back at the end.
    keep_disposition(SIGTSTP);
    keep_disposition(SIGWINCH);
    step([] { write_all(kModesOff); });

    // The size as the system reports it, whatever LINES and COLUMNS say.
    use_tioctl(TRUE);
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error("cannot use the terminal type \"" + std::string(term ? term : "") +
                                 "\"");
    }
    step([this] {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        std::fflush(stdout);
    });
    cbreak();  // not raw: Ctrl-C stays SIGINT, which ends the editor
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    for (const auto& [sequence, key] : kKeySequences) {
        if (key_defined(sequence) == 0) define_key(sequence, key);
    }
    set_escdelay(25);  // a lone Esc answers at once
    set_up_colours();

    enable_mouse();
    mouseinterval(0);
    step([] { mousemask(0, nullptr); });
    set_cursor_visible(false);
    step([] { curs_set(1); });

    place();
    if (too_small_) redraw_all();
}

void TerminalBackend::Session::enable_mouse() {
    mousemask(kMouseEvents, nullptr);
    // ncurses still switches the reports on and off (also around a stop); their prefixes
    // now come as keys of their own. A prefix that the terminal uses for another key stays.
    for (const auto& [prefix, key] : kReportPrefixes) {
        const int defined = key_defined(prefix);
        if (defined != 0 && defined != KEY_MOUSE && defined != key) continue;
        define_key(prefix, 0);
        define_key(prefix, key);
    }
    // For SGR reports ncurses sets both modes in one sequence (CSI ? 1006 ; 1000 h), of which
    // some emulators (libvterm 0.1) take only the first; update() sets them once more one by
    // one, after ncurses has sent its own.
    const char* reports = tigetstr("kmous");
    resend_mouse_modes_ = has_mouse() && reports != nullptr &&
                          reports != reinterpret_cast<char*>(-1) &&
                          std::string_view(reports) == "\x1b[<";
}

void TerminalBackend::Session::set_up_colours() {
    if (!has_colors() || start_color() != OK) return;
    use_default_colors();  // pair 0, used outside the screen, is the terminal's own colours
    if (COLORS >= 16)
        colours_ = Colours::Sixteen;
    else if (COLORS >= 8)
        colours_ = Colours::Eight;
}

std::optional<TimedEvent> TerminalBackend::Session::next_event(int timeout_ms) {
    const auto start = Clock::now();
    for (;;) {
        if (const int signo = g_stop_signal) {
            g_stop_signal = 0;
            return TimedEvent{SignalEvent{signo}, now_ms()};
        }
        if (g_continued) {
            // Back from a stop: whatever changed the terminal meanwhile, put the editor's
            // modes and the whole screen back.
            g_continued = 0;
            reset_prog_mode();
            mousemask(0, nullptr);
            enable_mouse();
            redraw_all();
        }
        if (!pending_.empty()) {
            const MouseEvent event = pending_.front();
            pending_.pop_front();
            if (!too_small_) return TimedEvent{event, now_ms()};
            continue;
        }
        int wait = kWakeMs;
        if (timeout_ms >= 0) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            wait = std::clamp(timeout_ms - static_cast<int>(spent.count()), 0, kWakeMs);
        }
        wtimeout(stdscr, wait);
        wint_t code = 0;
        const int kind = wget_wch(stdscr, &code);
        if (kind != ERR) {
            if (auto event = translate(kind, code); event && !too_small_)
                return TimedEvent{*event, now_ms()};
        } else if (terminal_gone()) {
            // Ends the editor as the hang-up that usually comes with it would.
            return TimedEvent{SignalEvent{SIGHUP}, now_ms()};
        }
        if (timeout_ms >= 0 && Clock::now() - start >= std::chrono::milliseconds(timeout_ms))
            return std::nullopt;
    }
}

std::optional<Event> TerminalBackend::Session::translate(int kind, wint_t code) {
    if (kind != KEY_CODE_YES) return character_key(code);
    if (code == KEY_RESIZE) {
        redraw_all();
        return std::nullopt;
    }
    if (code == kSgrReportKey || code == kX10ReportKey) {
        read_report(code == kSgrReportKey ? MouseProtocol::Sgr : MouseProtocol::X10);
        return std::nullopt;
    }
    if (code == KEY_MOUSE) {  // reports ncurses reads itself, such as those of gpm
        read_mouse();
        return std::nullopt;
    }
    return function_key(code);
}

void TerminalBackend::Session::read_report(MouseProtocol protocol) {
    // The rest of a report follows its prefix at once; one cut short or garbled is dropped.
    std::string body;
    wtimeout(stdscr, kReportByteWaitMs);
    for (;;) {
        int c = wgetch(stdscr);
        if (c == KEY_BACKSPACE) c = 0x7f;  // an X10 column or row byte of 127
        if (c == ERR || c > 0xff) return;
        body.push_back(static_cast<char>(c));
        const ReportState state = report_state(protocol, body);
        if (state == ReportState::Invalid) return;
        if (state == ReportState::Complete) break;
    }
    if (auto event = decode_mouse_report(protocol, body))
        if (auto placed = on_screen(*event)) pending_.push_back(*placed);
}

void TerminalBackend::Session::read_mouse() {
    // Several reports can arrive in one read. ncurses queues them and getmouse hands out
    // the newest first; one left in the queue would come out later in place of a newer
    // one. So take them all at once and hand them out oldest first.
    std::vector<MouseEvent> reports;
    MEVENT report{};
    while (getmouse(&report) == OK) {
        MouseAction action;
        if (report.bstate & BUTTON1_PRESSED)
            action = MouseAction::Press;
        else if (report.bstate & BUTTON1_RELEASED)
            action = MouseAction::Release;
        else if (report.bstate & BUTTON4_PRESSED)
            action = MouseAction::WheelUp;
        else if (report.bstate & BUTTON5_PRESSED)
            action = MouseAction::WheelDown;
        else
            continue;
        if (auto event = on_screen({action, report.x, report.y})) reports.push_back(*event);
    }
    pending_.insert(pending_.end(), reports.rbegin(), reports.rend());
}

std::optional<MouseEvent> TerminalBackend::Session::on_screen(MouseEvent event) const {
    event.col -= left_;
    event.row -= top_;
    if (event.col < 0 || event.col >= cols_ || event.row < 0 || event.row >= rows_)
        return std::nullopt;
    return event;
}

void TerminalBackend::Session::place() {
    // ncurses has followed the terminal's size already (on SIGWINCH, before KEY_RESIZE).
    too_small_ = COLS < cols_ || LINES < rows_;
    left_ = std::max(0, (COLS - cols_) / 2);
    top_ = std::max(0, (LINES - rows_) / 2);
}

void TerminalBackend::Session::redraw_all() {
    place();
    werase(stdscr);
    clearok(curscr, TRUE);  // the terminal may show anything now: clear and rewrite it all
    if (too_small_) {
        draw_notice();
    } else if (presented_) {
        for (int row = 0; row < std::min(rows_, shown_.rows()); ++row) {
            for (int col = 0; col < std::min(cols_, shown_.cols()); ++col)
                put(col, row, shown_.at(col, row));
        }
    }
    update();
}

void TerminalBackend::Session::draw_notice() {
    const std::string lines[] = {
        "Please enlarge the window to " + std::to_string(cols_) + " x " + std::to_string(rows_),
        "(it is now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")",
    };
    const int first = std::max(0, (LINES - 2) / 2);
    for (int i = 0; i < 2 && first + i < LINES; ++i) {
        const int length = std::min(static_cast<int>(lines[i].size()), COLS);
        mvwaddnstr(stdscr, first + i, std::max(0, (COLS - length) / 2), lines[i].c_str(), length);
    }
}

void TerminalBackend::Session::present(const CellBuffer& screen, std::optional<CursorPos> cursor) {
    // Only the cells that changed go to ncurses; a full rewrite is for resizes and for
    // continuing after a stop.
    const bool same_shape = shown_.cols() == screen.cols() && shown_.rows() == screen.rows();
    const bool all = !presented_ || !same_shape;
    if (!too_small_) {
        for (int row = 0; row < std::min(rows_, screen.rows()); ++row) {
            for (int col = 0; col < std::min(cols_, screen.cols()); ++col) {
                const Cell& cell = screen.at(col, row);
                if (all || cell != shown_.at(col, row)) put(col, row, cell);
            }
        }
    }
    shown_ = screen;
    cursor_ = cursor;
    presented_ = true;
    if (!too_small_) update();  // while the notice shows, the screen waits in shown_
}

void TerminalBackend::Session::put(int col, int row, const Cell& cell) {
    const Look drawn = look(cell.attr);
    const wchar_t text[2] = {static_cast<wchar_t>(terminal_glyph(cell.ch, utf8_)), L'\0'};
    int pair = drawn.pair;  // through the options argument: pairs beyond 255 fit there
    cchar_t c{};
    setcchar(&c, text, drawn.attrs, 0, &pair);
    // At the terminal's bottom right cell the write succeeds but the cursor cannot advance,
    // for which ncurses reports an error that does not matter here.
    mvwadd_wch(stdscr, top_ + row, left_ + col, &c);
}

TerminalBackend::Session::Look TerminalBackend::Session::look(std::uint8_t attr) {
    const Cell cell{U' ', attr};
    // Without colours the screen is shown in two shades: reverse where the PC background is
    // not black, so that buttons, lists and the selection stay apart.
    const Look plain{0, cell.back() != 0 ? A_REVERSE : A_NORMAL};
    if (colours_ == Colours::None) return plain;
    int fore = pc_to_ansi(cell.fore());
    int back = pc_to_ansi(cell.back());
    attr_t attrs = A_NORMAL;
    if (colours_ == Colours::Eight) {
        // The dark colour of the same hue, bold for a bright foreground; a bright background
        // cannot be had at all.
        if (fore >= 8) attrs |= A_BOLD;
        fore &= 7;
        back &= 7;
    }
    const int pair = pair_for(fore, back);
    if (pair < 0) return plain;
    return {pair, attrs};
}

int TerminalBackend::Session::pair_for(int fore, int back) {
    // Pairs are allocated on first use: some terminals offer fewer pairs than the 256
    // combinations, but a screen uses only a few of them.
    int& pair = pairs_[static_cast<std::size_t>(fore * 16 + back)];
    if (pair == 0) {
        if (next_pair_ < COLOR_PAIRS && init_extended_pair(next_pair_, fore, back) == OK)
            pair = next_pair_++;
        else
            pair = -1;
    }
    return pair;
}

void TerminalBackend::Session::update() {
    const bool visible = !too_small_ && cursor_ && cursor_->col >= 0 && cursor_->col < cols_ &&
                         cursor_->row >= 0 && cursor_->row < rows_;
    // Hidden before the update and shown after it, so that it never shows at a stale place.
    if (!visible) set_cursor_visible(false);
    if (visible) wmove(stdscr, top_ + cursor_->row, left_ + cursor_->col);
    wnoutrefresh(stdscr);
    doupdate();
    if (resend_mouse_modes_) {
        // Written directly, since ncurses's putp goes through stdio and would come out of
        // order; doupdate has just sent everything ncurses had.
        write_all(kSgrMouseModes);
        resend_mouse_modes_ = false;
    }
    if (visible) set_cursor_visible(true);
}

void TerminalBackend::Session::set_cursor_visible(bool visible) {
    if (cursor_visible_ == static_cast<int>(visible)) return;
    curs_set(visible ? 1 : 0);
    cursor_visible_ = visible;
}

TerminalBackend::TerminalBackend() = default;

TerminalBackend::~TerminalBackend() {
    restore();
}

void TerminalBackend::open(int cols, int rows) {
    if (session_) throw std::logic_error("the terminal is already open");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("the editor needs a terminal on standard input and output");
    Size found = terminal_size();
    if (!fits(found, cols, rows)) {
        // Ask once (CSI 8 ; rows ; cols t), then give the terminal a moment to answer.
        write_all("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
        const auto deadline = Clock::now() + kResizeWait;
        while (!fits(found, cols, rows) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            found = terminal_size();
        }
        if (!fits(found, cols, rows)) throw IllegalFunctionCall(found.cols, found.rows, cols, rows);
    }
    session_ = std::make_unique<Session>(cols, rows);
    cols_ = cols;
    rows_ = rows;
}

std::optional<TimedEvent> TerminalBackend::next_event(int timeout_ms) {
    if (!session_) return std::nullopt;
    return session_->next_event(timeout_ms);
}

void TerminalBackend::present(const CellBuffer& screen, std::optional<CursorPos> cursor) {
    if (session_) session_->present(screen, cursor);
}

void TerminalBackend::beep() {
    if (session_) ::beep();
}

void TerminalBackend::restore() {
    session_.reset();
}

}  // namespace ironmarch::forms
