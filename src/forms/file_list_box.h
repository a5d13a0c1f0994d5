// The file list: the names it is given for a directory, in the order given, kept as bytes and
// decoded only where drawn.
#pragma once

#include <string>

#include "forms/list_box.h"
#include "text/name_list.h"

namespace ironmarch::forms {

class FileListBox : public ListBox {
  public:
    using ListBox::ListBox;

    const std::string& path() const { return path_; }
    // Shows the names of a directory's files, none selected. The names are kept exactly,
    // whatever their bytes, and shown decoded as UTF-8.
    void show(const std::string& path, text::NameList names);
    // The selected name exactly as the system gave it, or "" when none is selected.
    std::string file_name() const;
    const text::NameList& names() const { return names_; }
    int count() const override { return static_cast<int>(names_.size()); }
    std::u32string item(int i) const override;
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
    std::string path_;
    text::NameList names_;
};

}  // namespace ironmarch::forms
