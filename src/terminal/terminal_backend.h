// The real terminal behind the kit, on terminfo: the loop that waits for input and
// signals, and hands the frames to the presenter (presenter.h).
//
// The kit draws the part of its 80 x 50 PC screen that fits the terminal into a cell buffer;
// the backend centres it where the terminal is larger, writes what changed in one write per
// frame, and turns the terminal's bytes, and a change of its size, into the kit's events. It
// sleeps in poll on the terminal and the signalfd, with a timeout only while the decoder waits:
// for a lone Esc to become the Esc key, a sequence cut short, or a paste's pause. Signals:
// the terminating ones (signals.h) end the editor through the kit with 128 + the signal, the
// terminal given back first; a stop and a continue are handled here.
#pragma once

#include <memory>
#include <optional>

#include "forms/backend.h"
#include "terminal/charset.h"
#include "terminal/colours.h"

namespace ironmarch::terminal {

class TerminalBackend : public forms::Backend {
  public:
    // Touches nothing: the terminal is taken over by open(). colours: the user's choice of
    // colours, nullopt where none was given (see choose_colours).
    explicit TerminalBackend(std::optional<ColourChoice> colours = std::nullopt);
    // Gives the terminal back as it was found.
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Needs standard input and output on a terminal whose type is known and can address the
    // cursor (std::runtime_error otherwise). A terminal smaller than cols x rows is asked once
    // to grow; if it is still smaller than forms::kLeastCols x forms::kLeastRows, this throws
    // forms::DisplayTooSmall before anything is shown or any terminal mode is changed.
    void open(int cols, int rows) override;
    // Waits at most timeout_ms (negative: without limit) for a key, a mouse event on the
    // cells shown, a paste, a new terminal size or a terminating signal. Stops and continues
    // are handled here and never reach the kit. The frame presented last is written before
    // it waits.
    std::optional<forms::TimedEvent> next_event(int timeout_ms) override;
    // Takes the screen to show; it is written, with what changed only, when the events
    // already read are used up.
    void present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor) override;
    void flush() override;
    // The terminal's size: after a change, as the ResizeEvent last handed out told it.
    int cols() const override;
    int rows() const override;
    void beep() override;

    // Ends the terminal session now: normal screen, mouse reporting and bracketed paste
    // off, synchronized output ended, cursor shown, terminal modes and signal dispositions as
    // before open(). Safe to call more than once and before open(); the destructor calls it.
    void restore();

  private:
    class Loop;  // the session, the decoder, the presenter and the loop, in terminal_backend.cpp

    std::optional<ColourChoice> colours_;
    std::unique_ptr<Loop> loop_;
};

}  // namespace ironmarch::terminal
