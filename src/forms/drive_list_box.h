// The drive list: a one-row box showing the current drive, which opens the list of drives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace ironmarch::forms {

class DriveListBox : public Control {
  public:
    using Control::Control;

    const std::string& drive() const { return drive_; }
    // Sets the drive and raises Change when it is a different one.
    void set_drive(const std::string& drive);
    // Shows a drive without raising Change: the list following the directory shown, as
    // when the user walks into another mount point or a failed drive change falls back.
    void follow(const std::string& drive);
    bool is_open() const { return open_; }

    // The drives the list offers when it opens.
    std::function<std::vector<std::string>()> drives;
    Handler on_change;

    bool takes_focus() const override { return true; }
    void draw(CellBuffer& screen, bool focused) const override;
    std::optional<Rect> overlay() const override;
    void draw_overlay(CellBuffer& screen) const override;
    void press(int col, int row) override;
    void click(int col, int row) override;
    bool key(const KeyEvent& key) override;
    void wheel(int lines) override;
    bool takes_wheel() const override { return true; }
    void dismiss() override;

  private:
    static constexpr int kMaxRows = 12;
    void open_list();
    void pick(int i);
    void highlight(int i);
    // The first choice in the lines shown.
    int first_shown() const;

    std::string drive_;
    bool open_ = false;
    std::vector<std::string> choices_;
    int highlight_ = 0;
    int top_ = 0;
    bool press_opened_ = false;
};

}  // namespace ironmarch::forms
