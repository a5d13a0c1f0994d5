#include "terminal/sequence_decoders.h"

#include <vector>

#include "terminal/mouse_report.h"

namespace ironmarch::terminal {
namespace {

using forms::Key;
using forms::KeyEvent;

// A CSI with nothing between '[' and its final byte.
bool bare_csi(const ControlSequence& s, char final) {
    return s.lead == '[' && s.marker == 0 && s.parameters.empty() && s.intermediates.empty() &&
           s.final == final;
}

// Shift from an xterm modifier parameter: 1 + (1 for Shift) + (2 for Alt) + (4 for Ctrl).
bool shift_of(int modifier) {
    return modifier >= 2 && ((modifier - 1) & 1) != 0;
}

Key function_key(int n) {
    return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
}

// The keys of CSI n ~ by n: the VT220 editing keys and the function keys.
std::optional<Key> tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return Key::Home;
        case 2:
            return Key::Insert;
        case 3:
            return Key::Delete;
        case 4:
        case 8:
            return Key::End;
        case 5:
            return Key::PageUp;
        case 6:
            return Key::PageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return function_key(n - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return function_key(n - 11);
        case 23:
        case 24:
            return function_key(n - 12);
        default:
            return std::nullopt;
    }
}

// The keys of CSI and SS3 sequences by their final byte: cursor keys, Home and End, the
// first four function keys, Shift-Tab.
std::optional<Key> final_key(char final) {
    switch (final) {
        case 'A':
            return Key::Up;
        case 'B':
            return Key::Down;
        case 'C':
            return Key::Right;
        case 'D':
            return Key::Left;
        case 'H':
            return Key::Home;
        case 'F':
            return Key::End;
        case 'P':
            return Key::F1;
        case 'Q':
            return Key::F2;
        case 'R':
            return Key::F3;
        case 'S':
            return Key::F4;
        case 'Z':
            return Key::BackTab;
        default:
            return std::nullopt;
    }
}

}  // namespace

Answer decode_x10_mouse(const ControlSequence& s, std::string_view bytes) {
    if (!bare_csi(s, 'M')) return Answer::not_mine();
    constexpr std::size_t kLength = 6;
    if (bytes.size() < kLength) return Answer::need_more();
    return Answer::done(kLength, decode_mouse_report(MouseProtocol::X10, bytes.substr(3, 3)));
}

Answer decode_console_keys(const ControlSequence& s, std::string_view bytes) {
    if (!bare_csi(s, '[')) return Answer::not_mine();
    if (bytes.size() < 4) return Answer::need_more();
    const char letter = bytes[3];
    if (letter >= 'A' && letter <= 'E')
        return Answer::done(4, KeyEvent{function_key(letter - 'A' + 1)});
    return Answer::done(3);
}

Answer decode_sgr_mouse(const ControlSequence& s, std::string_view bytes) {
    if (s.marker != '<' || !s.intermediates.empty() || (s.final != 'M' && s.final != 'm'))
        return Answer::not_mine();
    // The report's body: the parameters and the final byte, which follows them directly.
    const std::size_t body = s.parameters.size() + 1;
    return Answer::done(
        s.length, decode_mouse_report(MouseProtocol::Sgr, bytes.substr(s.length - body, body)));
}

Answer decode_mode_report(const ControlSequence& s, std::string_view) {
    if (s.marker != '?' || s.intermediates != "$" || s.final != 'y') return Answer::not_mine();
    const std::vector<int> n = parameter_numbers(s.parameters);
    if (n.size() != 2) return Answer::done(s.length);
    return Answer::done(s.length, ModeReport{n[0], n[1]});
}

Answer decode_paste_start(const ControlSequence& s, std::string_view) {
    if (s.lead != '[' || s.marker != 0 || !s.intermediates.empty() || s.final != '~' ||
        parameter_numbers(s.parameters)[0] != 200)
        return Answer::not_mine();
    Answer a = Answer::done(s.length);
    a.paste_start = true;
    return a;
}

Answer decode_keys(const ControlSequence& s, std::string_view) {
    if (s.marker != 0 || !s.intermediates.empty()) return Answer::not_mine();
    const std::vector<int> n = parameter_numbers(s.parameters);
    const bool shift = n.size() > 1 && shift_of(n[1]);
    if (s.final == '~' && s.lead == '[') {
        if (auto key = tilde_key(n[0])) return Answer::done(s.length, KeyEvent{*key, 0, shift});
    } else if (s.lead == 'O' && s.final == 'M') {
        return Answer::done(s.length, KeyEvent{Key::Enter});
    } else if (auto key = final_key(s.final)) {
        // SS3 puts a modifier, when there is one, as its only parameter.
        const bool shifted = s.lead == 'O' && n.size() == 1 ? shift_of(n[0]) : shift;
        return Answer::done(s.length, KeyEvent{*key, 0, *key == Key::BackTab ? false : shifted});
    }
    return Answer::done(s.length);  // a key the editor does not know
}

Answer decode_sequence(const ControlSequence& s, std::string_view bytes) {
    // Each decoder takes only the lead, marker and final bytes of its own form: the first
    // that takes the sequence decodes it.
    using Decoder = Answer (*)(const ControlSequence&, std::string_view);
    static constexpr Decoder kDecoders[] = {decode_sgr_mouse,   decode_mode_report,
                                            decode_x10_mouse,   decode_console_keys,
                                            decode_paste_start, decode_keys};
    for (const Decoder decoder : kDecoders)
        if (Answer a = decoder(s, bytes); a.match != Answer::Match::NotMine) return a;
    return Answer::done(s.length);
}

}  // namespace ironmarch::terminal
