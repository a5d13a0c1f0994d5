// The directory list: the path from "/" down to the current directory, then its
// subdirectories. A double click or Enter on an entry makes it the path.
#pragma once

#include <string>
#include <vector>

#include "forms/list_box.h"

namespace ironmarch::forms {

class DirListBox : public ListBox {
  public:
    using ListBox::ListBox;

    const std::string& path() const { return path_; }
    // Shows a directory and raises Change when the path is a new one; throws
    // std::system_error, keeping the old listing, when it cannot be read.
    void set_path(const std::string& path);
    // The path of an entry of the list.
    const std::string& entry_path(int i) const { return paths_[i]; }

    Handler on_change;

  protected:
    void entry_double_clicked() override;

  private:
    std::string path_;
    std::vector<std::string> paths_;
};

}  // namespace ironmarch::forms
