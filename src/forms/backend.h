// What the kit needs of a terminal: events, presenting cells, size and the bell.
#pragma once

#include <optional>
#include <stdexcept>

#include "forms/cell.h"
#include "forms/event.h"

namespace ironmarch::forms {

struct CursorPos {
    int col = 0;
    int row = 0;
};

// The kit's error when the display cannot show the size asked for.
class IllegalFunctionCall : public std::runtime_error {
  public:
    IllegalFunctionCall(int cols_found, int rows_found, int cols_needed, int rows_needed);
    int cols_found, rows_found, cols_needed, rows_needed;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Takes over the display at the given size; throws IllegalFunctionCall when the
    // terminal is smaller even after asking it to grow.
    virtual void open(int cols, int rows) = 0;
    // Waits at most timeout_ms for the next event (negative: without limit).
    virtual std::optional<TimedEvent> next_event(int timeout_ms) = 0;
    // Shows the screen; only cells that differ from the last present reach the terminal.
    virtual void present(const CellBuffer& screen, std::optional<CursorPos> cursor) = 0;
    // Sends what was presented to the terminal now, instead of when the events already read
    // are used up: for a handler that shows progress before it goes on working.
    virtual void flush() {}
    virtual int cols() const = 0;
    virtual int rows() const = 0;
    virtual void beep() = 0;
};

}  // namespace ironmarch::forms
