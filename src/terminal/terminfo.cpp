#include "terminal/terminfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

// Last: its macros name capabilities after ordinary words.
#include <term.h>

namespace ironmarch::terminal {
namespace {

using forms::Key;
using forms::KeyEvent;

// A string capability without its padding ($<5>: delays for real terminals of old); empty
// where the terminal has none.
std::string string_cap(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// The key capabilities the editor knows, and their keys.
struct KeyCap {
    const char* name;
    KeyEvent key;
};
// clang-format off
const KeyCap kKeyCaps[] = {
    {"kcuu1", {Key::Up}},        {"kcud1", {Key::Down}},        {"kcuf1", {Key::Right}},
    {"kcub1", {Key::Left}},      {"kri", {Key::Up, 0, true}},   {"kind", {Key::Down, 0, true}},
    {"kLFT", {Key::Left, 0, true}}, {"kRIT", {Key::Right, 0, true}},
    {"khome", {Key::Home}},      {"kend", {Key::End}},          {"kHOM", {Key::Home, 0, true}},
    {"kEND", {Key::End, 0, true}}, {"kfnd", {Key::Home}},       {"kslt", {Key::End}},
    {"ka1", {Key::Home}},        {"kc1", {Key::End}},           {"ka3", {Key::PageUp}},
    {"kc3", {Key::PageDown}},    {"kich1", {Key::Insert}},      {"kdch1", {Key::Delete}},
    {"kpp", {Key::PageUp}},      {"knp", {Key::PageDown}},      {"kcbt", {Key::BackTab}},
    {"kent", {Key::Enter}},      {"kf1", {Key::F1}},            {"kf2", {Key::F2}},
    {"kf3", {Key::F3}},          {"kf4", {Key::F4}},            {"kf5", {Key::F5}},
    {"kf6", {Key::F6}},          {"kf7", {Key::F7}},            {"kf8", {Key::F8}},
    {"kf9", {Key::F9}},          {"kf10", {Key::F10}},          {"kf11", {Key::F11}},
    {"kf12", {Key::F12}},
};
// clang-format on

// Whether the terminal's cursor addressing is the ANSI form the screen writer sends
// (CSI row ; column H, counted from 1); string_cap has taken the padding out.
bool ansi_cursor_addressing() {
    const std::string cup = string_cap("cup");
    const char* placed = cup.empty() ? nullptr : tiparm(cup.c_str(), 4, 9);
    return placed != nullptr && std::string_view(placed) == "\x1b[5;10H";
}

}  // namespace

TerminalDescription load_description(int fd) {
    const char* term = std::getenv("TERM");
    const std::string name = term ? term : "";
    int error = 0;
    if (name.empty() || setupterm(nullptr, fd, &error) != 0)
        throw std::runtime_error("unknown terminal type \"" + name +
                                 "\"; set TERM to the terminal in use");
    TerminalDescription d;
    d.name = name;
    // A terminal that cannot place its cursor cannot show a screen of controls.
    if (string_cap("cup").empty() || tigetflag("hc") > 0 || tigetflag("gn") > 0) {
        del_curterm(cur_term);
        throw std::runtime_error("the terminal type \"" + name +
                                 "\" cannot move the cursor; the editor needs one that can");
    }
    if (!ansi_cursor_addressing()) {
        del_curterm(cur_term);
        throw std::runtime_error("the terminal type \"" + name +
                                 "\" moves the cursor in a way the editor does not send; the "
                                 "editor needs an ANSI terminal (such as xterm or vt100)");
    }
    d.colours = std::max(0, tigetnum("colors"));
    // RGB is a flag in most descriptions, a number (bits per colour) or a string in some.
    d.direct_colour = tigetflag("Tc") > 0 || tigetflag("RGB") > 0 || tigetnum("RGB") > 0 ||
                      !string_cap("RGB").empty();
    d.drawing.dim = !string_cap("dim").empty();
    d.drawing.erase_characters = !string_cap("ech").empty();
    d.drawing.clear_to_eol = !string_cap("el").empty();
    d.drawing.back_colour_erase = tigetflag("bce") > 0;
    d.drawing.hide_cursor = string_cap("civis");
    d.drawing.show_cursor = string_cap("cnorm");
    for (const KeyCap& k : kKeyCaps) {
        std::string bytes = string_cap(k.name);
        if (!bytes.empty()) d.keys.push_back({std::move(bytes), k.key});
    }
    const std::string mouse = string_cap("kmous");
    if (mouse == "\x1b[<")
        d.mouse = MouseProtocol::Sgr;
    else if (mouse == "\x1b[M")
        d.mouse = MouseProtocol::X10;
    d.enter_screen = string_cap("smcup");
    d.leave_screen = string_cap("rmcup");
    d.bell_string = string_cap("bel");
    if (d.bell_string.empty()) d.bell_string.push_back(0x07);
    del_curterm(cur_term);  // everything needed is copied
    return d;
}

}  // namespace ironmarch::terminal
