// A kit on a fake backend, driven by events with explicit times: dispatched at once through
// the harness itself, or queued through `queued`.
#pragma once

#include <string>

#include "forms/kit.h"
#include "support/event_driver.h"
#include "support/fake_backend.h"

namespace ironmarch::testing {

// The kit and the backend it presents to, made before anything drives them.
struct FakeKit {
    FakeBackend backend;
    forms::Kit kit{backend};
    // Events for the kit to read when it waits for one itself: in run(), in a message box.
    EventDriver queued{backend.queue};

    // The text of a screen row as last presented, from a column, for a length.
    std::u32string text(int col, int row, int len) const {
        return backend.last.row_text(row).substr(col, len);
    }
    const forms::Cell& cell(int col, int row) const { return backend.last.at(col, row); }
};

struct KitHarness : FakeKit, EventDriver {
    KitHarness() : EventDriver(kit) {}
};

}  // namespace ironmarch::testing
