/*
 * Remembers the last single press and its time, and compares the next press with them.
 */
#include "forms/click_tracker.h"

namespace ironmarch::forms {

ClickTracker::Press ClickTracker::press(const Control* control, bool has_double_click,
                                        Millis time) {
    if (has_double_click && control == last_ && time - last_time_ <= kDoubleClickTime &&
        time >= last_time_) {
        // Forgetting the control makes a quick third press a single one again.
        last_ = nullptr;
        return Press::Double;
    }
    last_ = control;
    last_time_ = time;
    return Press::Single;
}

}  // namespace ironmarch::forms
