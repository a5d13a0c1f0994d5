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
    bool operator==(const CursorPos&) const = default;
};

// The smallest display the kit works on. A display smaller than the screen but at least this
// large shows the screen through a view that scrolls.
inline constexpr int kLeastCols = 40;
inline constexpr int kLeastRows = 12;

// The kit's error when the display is too small to work on; its message is the kit's
// "Illegal function call" with the size found and the size needed.
class DisplayTooSmall : public std::runtime_error {
  public:
    DisplayTooSmall(int cols_found, int rows_found, int cols_needed, int rows_needed);
    int cols_found, rows_found, cols_needed, rows_needed;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Takes over the display for a screen of the given size, asking a smaller terminal once
    // to grow to it; throws DisplayTooSmall when it is still smaller than kLeastCols x
    // kLeastRows. A later change of size comes as a ResizeEvent.
    virtual void open(int cols, int rows) = 0;
    // Waits at most timeout_ms for the next event (negative: without limit).
    virtual std::optional<TimedEvent> next_event(int timeout_ms) = 0;
    // Shows the cells, centred where the display is larger; only cells that differ from the
    // last present reach the terminal.
    virtual void present(const CellBuffer& screen, std::optional<CursorPos> cursor) = 0;
    // Sends what was presented to the terminal now, instead of when the events already read
    // are used up: for a handler that shows progress before it goes on working.
    virtual void flush() {}
    // The display's size in cells, which may be smaller or larger than the screen's.
    virtual int cols() const = 0;
    virtual int rows() const = 0;
    virtual void beep() = 0;
};

}  // namespace ironmarch::forms
