// The file screen: drive, directory and file lists, SAVE, QUIT and the help panel.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/dir_list_box.h"
#include "forms/drive_list_box.h"
#include "forms/file_list_box.h"
#include "forms/frame.h"
#include "forms/kit.h"
#include "forms/label.h"
#include "places/drives.h"

namespace ironmarch::screens {

class FileScreen {
  public:
    // Builds the form and opens the lists on the process's current directory.
    FileScreen(forms::Kit& kit, places::Drives& drives);

    forms::Kit& kit;
    places::Drives& drives;
    forms::Form& form;
    forms::DriveListBox& drive_list;
    forms::DirListBox& dir_list;
    forms::FileListBox& file_list;
    forms::CommandButton& save_button;
    forms::Label& file_name_label;  // the name of the file last clicked
    forms::CommandButton& quit_button;
    forms::Frame& help_panel;
    std::array<forms::Label*, 3> help_labels{};  // the three parts of the help text

    // What a double click on a file and SAVE do: loading and saving.
    std::function<void()> on_load;
    std::function<void()> on_save;
    // What Esc does: back to the editor screen.
    std::function<void()> on_back;

  private:
    void drive_change();
    void directory_change();
    // Runs a step of the drive change, and once more on the previous drive if it fails;
    // false when the second try fails too.
    bool with_fallback(const std::function<void()>& step);
    // Shows the saved games of a directory in the file list.
    void list_files(const std::string& path);

    std::string last_good_dir_;  // where the lists go back to when a change fails
    // The saved games of the directory the directory list read last, until the file list
    // takes them.
    struct Listed {
        std::string path;
        text::NameList files;
    } listed_;
    bool recovering_ = false;
};

// What the directory list shows for a path: its levels (the deepest ones where it is deep)
// and its subdirectories. Throws std::system_error when the directory cannot be read.
forms::DirListing directory_listing(const std::string& path);

}  // namespace ironmarch::screens
