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

    void open(int cols, int rows) override {
        if (cols_ < cols || rows_ < rows)
            throw forms::IllegalFunctionCall(cols_, rows_, cols, rows);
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
