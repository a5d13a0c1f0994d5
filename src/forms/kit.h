// The kit: the shown forms, the event loop, mouse and keyboard routing, message boxes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/click_tracker.h"
#include "forms/form.h"
#include "forms/viewport.h"

namespace ironmarch::forms {

class MessageBox;

class Kit {
  public:
    explicit Kit(Backend& backend);
    ~Kit();

    Backend& backend() const { return backend_; }

    // Switches the display to 80 x 50 text, shown through a view where the display is
    // smaller; throws DisplayTooSmall where it is smaller than kLeastCols x kLeastRows.
    // Must come before any form is shown.
    void switch_to_80x50();

    Form& create_form(std::string name, Colour back, Colour fore);
    // Brings a form to the top without waiting; hiding uncovers what lies below.
    void show(Form& form);
    void hide(Form& form);
    bool shown(const Form& form) const;
    Form* top() const;
    // Moves the keyboard focus to a control of its form.
    void set_focus(Control& control);

    void beep() { backend_.beep(); }
    // A modal box with the text and one "OK" button; returns when the user confirms it.
    void message_box(std::u32string text);
    bool message_box_up() const { return box_ != nullptr; }

    // Ends the program at once: every loop returns, run() gives the status.
    void end(int status);
    bool ended() const { return ended_; }
    int exit_status() const { return exit_status_; }

    // The event loop: waits, raises one event, redraws, until end().
    int run();
    // One event: route it and redraw.
    void dispatch(const TimedEvent& event);
    // Renders into the screen buffer and hands it to the backend, if anything changed.
    void present();
    // present(), and the frame sent to the terminal at once: progress that a handler shows
    // before it goes on working (the caption "One moment.." while a save writes).
    void present_now();
    // Marks the whole screen for drawing again, or only a rectangle of a form's controls;
    // present() draws only the controls in the marked area.
    void invalidate() { all_dirty_ = true; }
    void invalidate(const Form& form, const Rect& area);
    const CellBuffer& screen() const { return screen_; }

    // The part of the screen that the display shows; on a display smaller than the screen it
    // follows the focus, and the wheel and Shift with an arrow key move it.
    const Viewport& view() const { return view_; }
    // The screen cells where whatever must be seen can go (a drop-down list, a message box).
    Rect visible_area() const { return view_.clear_area(); }

  private:
    void route(const TimedEvent& event);
    void route_key(const KeyEvent& key);
    void route_mouse(const MouseEvent& mouse, Millis time);
    void press_right(Control* target);
    void route_paste(const PasteEvent& paste);
    void render();
    // The view: a new display size, the wheel or a key that moves it, the focus brought in.
    void resize_view(const ResizeEvent& size);
    bool scroll_view(const KeyEvent& key);
    void scroll_view(const MouseEvent& wheel);
    // A press on a mark at the view's edge moves the view by its step; returns whether the
    // press was one.
    bool press_on_mark(const MouseEvent& mouse);
    // The view moved by a key, the wheel or a mark: the focused control hears of it.
    void scrolled_by_user();
    void follow_focus();
    // The key card and the key bar (kit_keys.cpp).
    bool key_card_key(const KeyEvent& key) const;
    bool key_bar_shown() const;
    const CellBuffer& with_key_bar();

    Backend& backend_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<Form*> z_order_;  // bottom first
    ClickTracker clicks_;
    Control* captured_ = nullptr;  // the control that saw the last press
    ClickTracker::Press captured_press_ = ClickTracker::Press::Single;
    MouseButton captured_button_ = MouseButton::Left;  // the button of that press
    std::unique_ptr<MessageBox> box_;
    CellBuffer screen_;
    Viewport view_;
    // What the display shows of screen_ when the view scrolls, and screen_ with the key bar
    // below it on a taller display: each sized at its first use, so a display of the screen's
    // own size never pays for them.
    CellBuffer view_cells_{0, 0};
    std::vector<Viewport::Mark> marks_;  // the marks drawn on it last
    CellBuffer bar_cells_{0, 0};
    int display_cols_ = kScreenCols;
    int display_rows_ = kScreenRows;
    bool view_moved_ = false;
    // The focus the view last followed; a new one, or a key, brings it into view.
    const Form* followed_form_ = nullptr;
    const Control* followed_ = nullptr;
    bool follow_ = false;
    bool all_dirty_ = true;       // true until the first present, and after invalidate()
    Rect damage_;                 // the area to draw again when not all of it is dirty; empty: none
    bool overlay_shown_ = false;  // a drop-down list was drawn last time
    bool ended_ = false;
    int exit_status_ = 0;
};

}  // namespace ironmarch::forms
