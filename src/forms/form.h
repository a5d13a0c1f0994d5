// A form: a full 80 x 50 screen of controls with its own focus and tab order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"

namespace ironmarch::forms {

class Form {
  public:
    Form(Kit& kit, std::string name, Colour back, Colour fore);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates a control on the form; parent is the frame that holds it, or nullptr.
    template <class C, class... Args>
    C& add(Frame* parent, std::string name, int index, Rect rect, Args&&... args) {
        auto control = std::make_unique<C>(*this, parent, std::move(name), index, rect,
                                           std::forward<Args>(args)...);
        C& ref = *control;
        controls_.push_back(std::move(control));
        if (ref.tab_index() < 0) ref.set_tab_index(static_cast<int>(controls_.size()));
        return ref;
    }

    Kit& kit() const { return kit_; }
    const std::string& name() const { return name_; }
    Colour back_colour() const { return back_; }
    Colour fore_colour() const { return fore_; }

    Control* find(std::string_view name, int index = 0) const;
    // Every control, in the order made.
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // The topmost control under a screen cell, open drop-down lists first.
    Control* hit(int col, int row) const;

    Control* focused() const { return focused_; }
    // Gives the focus to a control that takes it; inactive controls are skipped over.
    void set_focus(Control* control);
    // Tab and Shift-Tab: the next active control in tab order.
    void focus_next(bool backwards);
    // Called when a control is disabled, so the focus never rests on it.
    void focus_left(const Control& control);
    // Makes sure a focusable control holds the focus when the form comes up.
    void ensure_focus();
    std::vector<Control*> tab_order() const;

    void draw(CellBuffer& screen) const;
    // Draws only the controls that meet the area, clipped to it.
    void draw(CellBuffer& screen, const Rect& area) const;
    // Whether a control shows a drop-down list above the others.
    bool has_overlay() const;

    // Keys that neither the focused control nor the focus moves used (Esc, F1, F10, ...);
    // returns whether the form acted on the key.
    std::function<bool(const KeyEvent&)> on_key;
    std::optional<CursorPos> cursor() const;

    // The keys of the screen: the card that '?' and Shift-F1 show in a message box, and the
    // key bar's entries, drawn on the row below the screen where the display has one.
    struct KeyName {
        std::u32string key;
        std::u32string action;
    };
    std::u32string key_card;
    std::vector<KeyName> key_bar;
    // Whether the top row (a title) stays in view when the view of a small display scrolls,
    // and how many cells at its right end stay in view on a narrow one.
    bool pins_top_row = false;
    int pinned_tail = 0;

  private:
    Kit& kit_;
    std::string name_;
    Colour back_;
    Colour fore_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focused_ = nullptr;
};

}  // namespace ironmarch::forms
