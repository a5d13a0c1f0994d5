// The page as the browser's backend sees it: the few calls that reach the page's script.
// The editor in the page uses the script's implementation; tests give their own.
#pragma once

#include <optional>
#include <string>

#include "web/layout.h"
#include "web/raster.h"

namespace ironmarch::web {

// What the page reports, in the page's own terms: keys by their KeyboardEvent.key value,
// the pointer in CSS pixels from the canvas's top left corner.
struct PageInput {
    enum class Kind { Key, Press, Release, WheelUp, WheelDown, Resize, Paste, Show };
    Kind kind = Kind::Key;
    double x = 0;  // the pointer; for Resize, the page area's width and height
    double y = 0;
    bool right = false;      // the right button (a long press on a touch screen)
    unsigned modifiers = 0;  // key_map.h's Modifier bits
    std::string text;        // the key's value, the pasted text, the directory to Show
    double time_ms = 0;      // when, on the page's monotonic clock
};

class Page {
  public:
    virtual ~Page() = default;
    // The next input the page holds, without waiting; nothing when there is none.
    virtual std::optional<PageInput> take_input() = 0;
    // Returns when the page holds input, or after timeout_ms (negative: no limit).
    virtual void wait_for_input(int timeout_ms) = 0;
    // The page's monotonic clock.
    virtual double now_ms() = 0;
    // The area the screen may fill, in CSS pixels.
    virtual double area_width() = 0;
    virtual double area_height() = 0;
    // Sizes the canvas for a layout: raster.width() x raster.height() pixels shown at the
    // layout's scale.
    virtual void set_canvas(const Layout& layout, const Raster& raster) = 0;
    // Puts the changed pixels of the raster on the canvas.
    virtual void show(const Raster& raster, const PixelRect& changed) = 0;
    virtual void beep() = 0;
    // Whether leaving the page would lose edits: the page asks first then.
    virtual void set_unsaved(bool unsaved) = 0;
};

}  // namespace ironmarch::web
