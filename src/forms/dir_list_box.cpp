#include "forms/dir_list_box.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "forms/drives.h"
#include "forms/kit.h"
#include "forms/text.h"

namespace ironmarch::forms {

namespace {

// "/a/b/" and "/a//b" name the same directory as "/a/b".
std::string tidy(const std::string& path) {
    std::string out;
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? "/" : out;
}

std::vector<std::string> subdirectories(const std::string& path) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir) throw std::system_error(errno, std::generic_category(), path);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;  // ".", ".." and hidden directories
        bool is_dir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            is_dir = ::stat(join_path(path, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (is_dir) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), listing_less);
    return names;
}

}  // namespace

void DirListBox::set_path(const std::string& new_path) {
    std::string path = tidy(new_path);
    std::vector<std::string> subdirs = subdirectories(path);

    std::vector<std::string> chain;  // "/" down to the path itself
    for (std::string p = path;; p = parent_dir(p)) {
        chain.push_back(p);
        if (p == "/") break;
    }
    std::reverse(chain.begin(), chain.end());

    std::vector<std::u32string> items;
    std::vector<std::string> paths;
    for (std::size_t depth = 0; depth < chain.size(); ++depth) {
        const std::string& p = chain[depth];
        std::string name = p == "/" ? "/" : p.substr(p.find_last_of('/') + 1) + "/";
        items.push_back(std::u32string(depth, U' ') + decode_utf8(name));
        paths.push_back(p);
    }
    int current = static_cast<int>(chain.size()) - 1;
    for (const auto& name : subdirs) {
        items.push_back(std::u32string(chain.size(), U' ') + decode_utf8(name));
        paths.push_back(join_path(path, name));
    }

    bool is_new = path != path_;
    path_ = path;
    paths_ = std::move(paths);
    set_items(std::move(items), current);
    if (is_new && on_change) on_change(index());
}

void DirListBox::entry_double_clicked() {
    if (selected() < 0) return;
    try {
        set_path(paths_[selected()]);
    } catch (const std::system_error&) {
        // A directory that vanished or cannot be read: the list stays where it was.
        kit().beep();
    }
}

}  // namespace ironmarch::forms
