// The frames on a taken-over terminal: the screen the kit presents, written with what changed
// only, centred where the terminal is larger, in synchronized output where the terminal has
// it; and the bytes that go out ahead of a frame. Output never blocks: what the terminal does
// not take now waits until poll finds room, and frames presented meanwhile become one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forms/backend.h"
#include "forms/cell.h"
#include "forms/event.h"
#include "terminal/input.h"
#include "terminal/screen_writer.h"

namespace ironmarch::terminal {

// A size in cells.
struct Size {
    int cols = 0;
    int rows = 0;
};

class Presenter {
  public:
    // fd: the terminal's output, set not to block. caps: what frames may use, with the
    // terminal's size.
    Presenter(int fd, Capabilities caps);

    // Bytes to go out ahead of the next frame: the session's set-up, the bell.
    void send(std::string_view bytes) { out_ += bytes; }
    // Asks the terminal whether it has synchronized output; until it answers, it has not.
    void ask_synchronized();
    // The terminal's answer to a mode query.
    void on_mode_report(const ModeReport& report);

    // The screen to show next, written at the next flush.
    void present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor);
    // The terminal, now of the given size, may show anything (it was resized, or someone else
    // used it): the next flush clears it and writes the screen presented last whole.
    void redraw_all(Size terminal);
    // Writes what waits to go out and the frame due, unless the terminal has not taken the
    // last frame yet: then it gets the next one when it has.
    void flush();

    // Writes what the terminal takes now of the bytes it has not taken yet, without waiting.
    void write_out();
    // Whether bytes written wait for the terminal to take them: the loop waits for room
    // beside input and signals, never alone.
    bool waiting() const { return !unwritten_.empty(); }
    // Hands over the bytes the terminal has not taken yet, for the way out.
    std::string take_unwritten();
    // Writing to the terminal failed: it has gone.
    bool gone() const { return gone_; }

    // A mouse event in terminal cells, moved into the cells of the frame written last;
    // nullopt where it lies outside that frame.
    std::optional<forms::MouseEvent> on_screen(forms::MouseEvent event) const;

  private:
    struct Frame {
        forms::CellBuffer cells;
        std::optional<forms::CursorPos> cursor;
    };
    // The bytes that turn what the terminal shows into the frame due, which is shown then.
    std::string write_due();

    const int fd_;
    Capabilities caps_;
    std::string out_;        // bytes to go out ahead of the next frame
    std::string unwritten_;  // bytes written that the terminal has not taken yet
    bool gone_ = false;
    std::optional<Frame> due_;    // presented and not written yet
    std::optional<Frame> shown_;  // what the terminal shows; nullopt: unknown
    CursorState cursor_;
    // Where the frame written last lies in the terminal, and its size: what mouse reports
    // are measured against.
    forms::CursorPos origin_;
    Size written_{forms::kScreenCols, forms::kScreenRows};
    bool synchronized_ = false;
};

}  // namespace ironmarch::terminal
