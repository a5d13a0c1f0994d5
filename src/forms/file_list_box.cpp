#include "forms/file_list_box.h"

#include "text/utf8.h"

namespace ironmarch::forms {

void FileListBox::show(const std::string& path, std::vector<std::string> names) {
    std::vector<std::u32string> shown;
    shown.reserve(names.size());
    for (const auto& n : names) shown.push_back(text::decode_utf8(n));
    path_ = path;
    names_ = std::move(names);
    set_items(std::move(shown), -1);
}

std::string FileListBox::file_name() const {
    return selected() < 0 ? std::string() : names_[selected()];
}

bool FileListBox::select_name(const std::string& name) {
    auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) return false;
    select(static_cast<int>(found - names_.begin()));
    return true;
}

void FileListBox::selection_moved() {
    if (on_click) on_click(index());
}

void FileListBox::entry_clicked() {
    if (on_click) on_click(index());
}

void FileListBox::entry_double_clicked() {
    if (on_double_click) on_double_click(index());
}

}  // namespace ironmarch::forms
