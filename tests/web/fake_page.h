// A page for the browser backend's tests: input queued by the test, a clock the test sets,
// and a record of what the backend asked of the page.
#pragma once

#include <deque>
#include <vector>

#include "web/page.h"

namespace ironmarch::web::testing {

class FakePage : public Page {
  public:
    std::optional<PageInput> take_input() override {
        if (inputs.empty()) return std::nullopt;
        PageInput input = inputs.front();
        inputs.pop_front();
        return input;
    }
    // A wait passes the time it was given (none for ever: the test queued too little).
    void wait_for_input(int timeout_ms) override {
        waits.push_back(timeout_ms);
        if (timeout_ms < 0) throw std::logic_error("waited for ever");
        clock += timeout_ms;
    }
    double now_ms() override { return clock; }
    double area_width() override { return width; }
    double area_height() override { return height; }
    void set_canvas(const Layout& layout, const Raster&) override { canvases.push_back(layout); }
    void show(const Raster&, const PixelRect& changed) override { shown.push_back(changed); }
    void beep() override { ++beeps; }
    void set_unsaved(bool unsaved) override { unsaved_told.push_back(unsaved); }

    std::deque<PageInput> inputs;
    double clock = 1000;
    double width = 1280;
    double height = 860;
    std::vector<int> waits;
    std::vector<Layout> canvases;
    std::vector<PixelRect> shown;
    std::vector<bool> unsaved_told;
    int beeps = 0;
};

}  // namespace ironmarch::web::testing
