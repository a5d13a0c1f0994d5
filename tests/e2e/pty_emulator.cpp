// PtyTerminal's emulator: libvterm set up, what it reports through its callbacks, the
// program's output fed to it, and the screen read back cell by cell.
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "pty_terminal_impl.h"

namespace ironmarch::e2e {
namespace {

// libvterm marks the right half of a wide character with this code point.
constexpr uint32_t kWideContinuation = 0xFFFFFFFF;
// A CSI argument without the "more sub-parameters follow" flag, and the value of a missing one.
constexpr long kCsiArgMask = 0x7FFFFFFFL;

// The number of bytes at the end of s that begin a UTF-8 character without finishing it.
std::size_t unfinished_utf8(std::string_view s) {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, s.size()); ++back) {
        const auto byte = static_cast<unsigned char>(s[s.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

PtyTerminal::Impl::Impl() {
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
    vterm_screen_enable_altscreen(screen, 1);
    vterm_output_set_callback(vt, &Impl::on_output, this);
    vterm_screen_reset(screen, 1);
}

int PtyTerminal::Impl::on_settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Impl*>(user);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            self->cursor_visible = val->boolean != 0;
            break;
        case VTERM_PROP_ALTSCREEN:
            self->altscreen = val->boolean != 0;
            break;
        case VTERM_PROP_MOUSE:
            self->mouse = static_cast<MouseMode>(val->number);
            break;
        // libvterm 0.1.4 hands over the whole string, NUL-terminated.
        case VTERM_PROP_TITLE:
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

int PtyTerminal::Impl::on_bell(void* user) {
    ++static_cast<Impl*>(user)->bells;
    return 1;
}

// libvterm leaves window manipulation (CSI ... t) to us.
int PtyTerminal::Impl::on_csi(const char* leader, const long args[], int argcount,
                              const char* intermed, char command, void* user) {
    auto* self = static_cast<Impl*>(user);
    const bool plain =
        (leader == nullptr || *leader == '\0') && (intermed == nullptr || *intermed == '\0');
    if (command != 't' || !plain || argcount < 3 || (args[0] & kCsiArgMask) != 8) return 0;
    const auto value = [&](int i) {
        const long v = args[i] & kCsiArgMask;
        return v == kCsiArgMask || v > INT_MAX ? 0 : static_cast<int>(v);
    };
    const Size request{value(2), value(1)};
    self->resize_requests.push_back(request);
    if (self->answer_resize_requests && request.cols > 0 && request.rows > 0) {
        self->pending_resize = request;
    }
    return 1;
}

void PtyTerminal::Impl::on_output(const char* bytes, size_t len, void* user) {
    static_cast<Impl*>(user)->replies.append(bytes, len);
}

void PtyTerminal::Impl::feed(const char* bytes, std::size_t len) {
    output.append(bytes, len);
    // libvterm 0.1 decodes a character whose UTF-8 bytes come in two writes as two
    // replacement characters; a terminal does not. So an unfinished character at the end
    // waits for the rest.
    utf8_tail.append(bytes, len);
    const std::size_t whole = utf8_tail.size() - unfinished_utf8(utf8_tail);
    vterm_input_write(vt, utf8_tail.data(), whole);
    utf8_tail.erase(0, whole);
    if (pending_resize) {
        const Size s = *pending_resize;
        pending_resize.reset();
        resize(s.cols, s.rows);
    }
}

void PtyTerminal::Impl::check_cell(int col, int row) const {
    int rows = 0;
    int cols = 0;
    vterm_get_size(vt, &rows, &cols);
    if (col < 0 || col >= cols || row < 0 || row >= rows) {
        throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row) +
                                ") outside the " + std::to_string(cols) + " x " +
                                std::to_string(rows) + " screen");
    }
}

int PtyTerminal::Impl::direct_rgb(const VTermColor& colour) {
    if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0 || !VTERM_COLOR_IS_RGB(&colour)) return -1;
    return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

int PtyTerminal::Impl::colour_index(const VTermColor& colour) const {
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
        if (distance < best_distance) best = i, best_distance = distance;
    }
    return best;
}

Cell PtyTerminal::Impl::cell(int col, int row) const {
    check_cell(col, row);
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{row, col}, &c);
    Cell out;
    if (c.chars[0] == kWideContinuation) {
        out.ch = 0;
        out.width = 0;
    } else {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
            out.chars += static_cast<char32_t>(c.chars[i]);
        }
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
std::u32string PtyTerminal::Impl::text(int col, int row, int len, std::vector<int>* columns) const {
    int rows = 0;
    int cols = 0;
    vterm_get_size(vt, &rows, &cols);
    check_cell(col, row);
    std::u32string out;
    const int end = std::min(cols, col + std::max(len, 0));
    for (int c = col; c < end; ++c) {
        const Cell cl = cell(c, row);
        if (cl.width == 0) continue;
        const std::u32string piece = cl.chars.empty() ? std::u32string(1, U' ') : cl.chars;
        out += piece;
        if (columns != nullptr) columns->insert(columns->end(), piece.size(), c);
    }
    return out;
}

}  // namespace ironmarch::e2e
