// The scrolling list that the directory and file lists share: entries, a selection, a
// scroll bar, the arrow keys and the wheel. The entries belong to the list that derives from
// it, which gives the text of those drawn only.
#pragma once

#include <string>

#include "forms/control.h"

namespace ironmarch::forms {

class ListBox : public Control {
  public:
    using Control::Control;

    virtual int count() const = 0;
    // The text an entry shows.
    virtual std::u32string item(int i) const = 0;
    // The selected entry, or -1 when none is.
    int selected() const { return selected_; }
    int top_index() const { return top_; }

    bool takes_focus() const override { return true; }
    bool has_double_click() const override { return true; }
    void draw(CellBuffer& screen, bool focused) const override;
    void press(int col, int row) override;
    void click(int col, int row) override;
    void double_click(int col, int row) override;
    bool key(const KeyEvent& key) override;
    void wheel(int lines) override;
    bool takes_wheel() const override { return true; }
    Rect focus_area() const override;

  protected:
    // The entries changed: the view goes back to the top and selects this entry (-1: none).
    void entries_changed(int selected);
    // Selects an entry and scrolls it into view.
    void select(int i);
    // The user moved the selection with a key.
    virtual void selection_moved() {}
    // A click, a double click and Enter on an entry.
    virtual void entry_clicked() {}
    virtual void entry_double_clicked() {}

  private:
    bool has_scroll_bar() const { return count() > rect().height; }
    void scroll_to(int top);
    int visible_rows() const { return rect().height; }

    int selected_ = -1;
    int top_ = 0;
    bool pressed_entry_ = false;  // the last press landed on an entry, not on the bar
};

}  // namespace ironmarch::forms
