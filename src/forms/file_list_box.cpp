/*
 * Keeps a directory's names in the order given and serves them to the base list by index, so
 * selected() points into the same names that item() decodes for drawing.
 */
#include "forms/file_list_box.h"

#include <algorithm>

#include "text/utf8.h"

namespace ironmarch::forms {

void FileListBox::show(const std::string& path, text::NameList names) {
    path_ = path;
    names_ = std::move(names);
    // With -1 nothing is selected, so an index into the old names cannot outlive them.
    entries_changed(-1);
}

std::u32string FileListBox::item(int i) const {
    return text::decode_utf8(names_[static_cast<std::size_t>(i)]);
}

std::string FileListBox::file_name() const {
    return selected() < 0 ? std::string()
                          : std::string(names_[static_cast<std::size_t>(selected())]);
}

bool FileListBox::select_name(const std::string& name) {
    // Compares undecoded names; the first match wins.
    auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) return false;
    select(static_cast<int>(found - names_.begin()));
    return true;
}

void FileListBox::selection_moved() {
    if (on_click) on_click();
}

void FileListBox::entry_clicked() {
    if (on_click) on_click();
}

void FileListBox::entry_double_clicked() {
    if (on_double_click) on_double_click();
}

}  // namespace ironmarch::forms
