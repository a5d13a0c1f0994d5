#include "forms/file_list_box.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "forms/drives.h"
#include "forms/text.h"

namespace ironmarch::forms {

FileListBox::FileListBox(Form& form, Frame* parent, std::string name, int index, Rect rect,
                         std::string pattern)
    : ListBox(form, parent, std::move(name), index, rect), pattern_(std::move(pattern)) {}

void FileListBox::set_path(const std::string& path) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir) throw std::system_error(errno, std::generic_category(), path);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        // Hidden files are left out, as are names that merely look like saved games:
        // only regular files (or links to them) can be loaded.
        if (name.empty() || name[0] == '.' || !matches_pattern(pattern_, name)) continue;
        struct stat st {};
        if (::stat(join_path(path, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), listing_less);
    std::vector<std::u32string> shown;
    shown.reserve(names.size());
    for (const auto& n : names) shown.push_back(decode_utf8(n));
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
