// A backend for headless tests: queued events in (support/event_driver.h queues them),
// the last presented screen out.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "forms/backend.h"

namespace ironmarch::testing {

class FakeBackend : public forms::Backend {
  public:
    FakeBackend(int cols = 80, int rows = 50) : cols_(cols), rows_(rows) {}

    // A display smaller than the screen is shown through the kit's view, down to the least.
    void open(int, int) override {
        if (cols_ < forms::kLeastCols || rows_ < forms::kLeastRows)
            throw forms::DisplayTooSmall(cols_, rows_, forms::kLeastCols, forms::kLeastRows);
        opened = true;
    }
    std::optional<forms::TimedEvent> next_event(int timeout_ms) override {
        if (on_wait) on_wait();
        if (queue.empty()) {
            // A test that lets the kit wait without limit would hang: fail it instead.
            if (timeout_ms < 0) throw std::logic_error("the kit waits for an event none queued");
            return std::nullopt;
        }
        forms::TimedEvent e = queue.front();
        queue.pop_front();
        return e;
    }
    void present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> c) override {
        last = screen;
        cursor = c;
        ++presents;
    }
    int cols() const override { return cols_; }
    int rows() const override { return rows_; }
    void beep() override { ++beeps; }

    // The display takes a new size, and the kit hears of it with the next event.
    void resize(int cols, int rows) {
        cols_ = cols;
        rows_ = rows;
        forms::TimedEvent& queued = queue.emplace_back();
        queued.event = forms::ResizeEvent{cols, rows};
        queued.time = queue.size() > 1 ? queue[queue.size() - 2].time : forms::Millis(0);
    }

    // What next_event hands out, oldest first: fill it with an EventDriver made on it.
    std::deque<forms::TimedEvent> queue;
    // Runs whenever the kit asks for an event: lets a test look at the screen while a
    // message box waits, and queue its answer.
    std::function<void()> on_wait;
    forms::CellBuffer last;
    std::optional<forms::CursorPos> cursor;
    int presents = 0;
    int beeps = 0;
    bool opened = false;

  private:
    int cols_;
    int rows_;
};

}  // namespace ironmarch::testing
