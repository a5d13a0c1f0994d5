// The real terminal behind the kit: ncurses input and output, size, colours, signals and
// the terminal's restore.
//
// This is the only part of the program that talks to the terminal. The kit draws an 80 x 50
// PC screen into a cell buffer; the backend centres it in the terminal, writes only the cells
// that changed, and turns the terminal's keys and mouse reports into the kit's events.
#pragma once

#include <memory>
#include <optional>

#include "forms/backend.h"

namespace ironmarch::forms {

// Whether the current locale (as chosen by setlocale) encodes text as UTF-8; otherwise the
// backend sends only ASCII.
bool utf8_locale();

class TerminalBackend : public Backend {
  public:
    // Touches nothing: the terminal is taken over by open().
    TerminalBackend();
    // Gives the terminal back as it was found.
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Needs standard input and output on a terminal (std::runtime_error otherwise). A
    // terminal smaller than cols x rows is asked once to grow; if it is still smaller, this
    // throws IllegalFunctionCall before anything is shown or any terminal mode is changed.
    void open(int cols, int rows) override;
    // Waits at most timeout_ms (negative: without limit) for a key, a mouse event on the
    // screen or a termination signal; resizes and signals such as SIGCONT are handled here
    // and never reach the kit.
    std::optional<TimedEvent> next_event(int timeout_ms) override;
    void present(const CellBuffer& screen, std::optional<CursorPos> cursor) override;
    int cols() const override { return cols_; }
    int rows() const override { return rows_; }
    void beep() override;

    // Ends the terminal session now: normal screen, mouse reporting off, cursor shown,
    // terminal modes and signal dispositions as before open(). Safe to call more than once
    // and before open(); the destructor calls it too.
    void restore();

  private:
    class Session;  // the set-up steps of one open() and their undo, in terminal.cpp

    std::unique_ptr<Session> session_;
    int cols_ = kScreenCols;
    int rows_ = kScreenRows;
};

}  // namespace ironmarch::forms
