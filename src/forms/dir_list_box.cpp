#include "forms/dir_list_box.h"

#include <system_error>

#include "forms/kit.h"

namespace ironmarch::forms {

void DirListBox::set_path(const std::string& new_path) {
    DirListing listing = lister(new_path);
    bool is_new = listing.path != path_;
    path_ = std::move(listing.path);
    paths_ = std::move(listing.paths);
    lines_ = std::move(listing.lines);
    entries_changed(listing.current);
    if (is_new && on_change) on_change();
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
