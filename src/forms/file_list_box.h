// The file list: the names in its path that match its pattern, sorted.
#pragma once

#include <string>
#include <vector>

#include "forms/list_box.h"

namespace ironmarch::forms {

class FileListBox : public ListBox {
  public:
    FileListBox(Form& form, Frame* parent, std::string name, int index, Rect rect,
                std::string pattern);

    const std::string& path() const { return path_; }
    // Lists the directory; throws std::system_error when it cannot be read, and then
    // keeps the listing it had.
    void set_path(const std::string& path);
    // The selected name exactly as the system gave it, or "" when none is selected.
    std::string file_name() const;
    const std::vector<std::string>& names() const { return names_; }
    // Selects the entry of exactly this name, as a click would but without raising Click;
    // false, with the selection unchanged, when the list has no such entry.
    bool select_name(const std::string& name);

    // A click raises Click; the keys that move the selection raise it too.
    Handler on_click;
    Handler on_double_click;

  protected:
    void selection_moved() override;
    void entry_clicked() override;
    void entry_double_clicked() override;

  private:
    std::string pattern_;
    std::string path_;
    std::vector<std::string> names_;
};

}  // namespace ironmarch::forms
