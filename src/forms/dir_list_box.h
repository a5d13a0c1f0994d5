// The directory list: the levels of a path, then its subdirectories, as its lister gives
// them. A double click or Enter on an entry makes it the path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/list_box.h"

namespace ironmarch::forms {

// What the list shows for a path: a line per entry, the path each entry stands for, and
// the entry of the path itself.
struct DirListing {
    std::string path;
    std::vector<std::u32string> lines;
    std::vector<std::string> paths;
    int current = -1;
};
// Lists a path; throws std::system_error when it cannot be read.
using DirLister = std::function<DirListing(const std::string& path)>;

class DirListBox : public ListBox {
  public:
    using ListBox::ListBox;

    const std::string& path() const { return path_; }
    // Shows a directory and raises Change when the path is a new one; throws
    // std::system_error, keeping the old listing, when it cannot be read.
    void set_path(const std::string& path);
    // The path of an entry of the list.
    const std::string& entry_path(int i) const { return paths_[i]; }
    int count() const override { return static_cast<int>(lines_.size()); }
    std::u32string item(int i) const override { return lines_[i]; }

    DirLister lister;
    Handler on_change;

  protected:
    void entry_double_clicked() override;

  private:
    std::string path_;
    std::vector<std::u32string> lines_;
    std::vector<std::string> paths_;
};

}  // namespace ironmarch::forms
