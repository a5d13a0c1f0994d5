// The base of every control: name and index, place, colours, enabled state, input hooks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/backend.h"
#include "forms/cell.h"
#include "forms/event.h"

namespace ironmarch::forms {

class Form;
class Frame;
class Kit;

// The key that does what the right button does, on a control with the focus: a step back.
inline constexpr char32_t kRightClickKey = U'-';

// A handler knows its control by what it captures, never by an index it is passed.
using Handler = std::function<void()>;
using KeyHandler = std::function<void(const KeyEvent& key)>;

class Control {
  public:
    // rect is relative to the container: the form, or the inside of the parent frame.
    Control(Form& form, Frame* parent, std::string name, int index, Rect rect);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    const Rect& rect() const { return rect_; }
    Rect screen_rect() const;
    Frame* parent() const { return parent_; }
    Form& form() const { return form_; }
    Kit& kit() const;

    Colour back_colour() const { return back_; }
    Colour fore_colour() const { return fore_; }
    void set_back_colour(Colour c);
    void set_fore_colour(Colour c);
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, and so is every frame that holds it: only such a control raises events.
    bool active() const;

    int tab_index() const { return tab_index_; }
    void set_tab_index(int i) { tab_index_ = i; }

    // Whether a click or Tab gives the control the focus.
    virtual bool takes_focus() const { return false; }
    // Whether the arrow keys may give it the focus: every control that acts. Labels act on
    // a click without taking the focus from the mouse, so mouse users see the screens as
    // designed, and take it from the keyboard only.
    virtual bool takes_keyboard_focus() const { return takes_focus(); }
    // Labels and the file and directory lists turn a quick second press into a double click.
    virtual bool has_double_click() const { return false; }
    // Whether the right button acts on the control; elsewhere a right click does nothing.
    virtual bool has_right_click() const { return false; }

    virtual void draw(CellBuffer& screen, bool focused) const = 0;
    // A drop-down list drawn above every other control of the form while it is open.
    virtual std::optional<Rect> overlay() const { return std::nullopt; }
    virtual void draw_overlay(CellBuffer&) const {}
    // Where the terminal cursor stands while the control has the focus.
    virtual std::optional<CursorPos> cursor() const { return std::nullopt; }
    // The part of a focused control that must be seen where all of it does not fit the view,
    // in screen cells: a list's selected line.
    virtual Rect focus_area() const { return screen_rect(); }
    // Whether the wheel over the control scrolls the control (lists) rather than the view.
    virtual bool takes_wheel() const { return false; }

    // Input, already routed by the kit to an active control; positions are screen cells.
    virtual void press(int /*col*/, int /*row*/) {}
    virtual void click(int /*col*/, int /*row*/) {}
    virtual void double_click(int /*col*/, int /*row*/) {}
    virtual void right_click(int /*col*/, int /*row*/) {}
    // Returns whether the control used the key; unused Tab keys move the focus.
    virtual bool key(const KeyEvent& /*key*/) { return false; }
    virtual void wheel(int /*lines*/) {}
    // Text the user pasted; only text boxes take it.
    virtual void paste(std::u32string_view /*text*/) {}
    // Whether typed characters are text for the control (a name box), never keys of the form.
    virtual bool takes_text() const { return false; }
    // Closes whatever the control has open (a drop-down list) when the user turns away.
    virtual void dismiss() {}
    // The view moved under the focused control: as a turn away, but the control stays in use.
    virtual void view_moved() { dismiss(); }

  protected:
    // Marks the screen for redrawing after a change of what the control shows.
    void changed() const;
    // Back, fore, and grey text when the control is inactive.
    std::uint8_t text_attr() const;

  private:
    Form& form_;
    Frame* parent_;
    std::string name_;
    int index_;
    Rect rect_;
    Colour back_ = 7;
    Colour fore_ = 0;
    bool enabled_ = true;
    int tab_index_ = -1;
};

}  // namespace ironmarch::forms
