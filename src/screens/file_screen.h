// The file screen: drive, directory and file lists, SAVE, QUIT and the help panel.
#pragma once

#include <functional>
#include <string>

#include "forms/command_button.h"
#include "forms/dir_list_box.h"
#include "forms/drive_list_box.h"
#include "forms/file_list_box.h"
#include "forms/frame.h"
#include "forms/kit.h"
#include "forms/label.h"

namespace ironmarch::screens {

class FileScreen {
  public:
    // Builds the form and opens the lists on the process's current directory.
    explicit FileScreen(forms::Kit& kit);

    forms::Kit& kit;
    forms::Form& Form2;
    forms::DriveListBox& Laufwerk1;
    forms::DirListBox& Verzeichnis1;
    forms::FileListBox& Datei1;
    forms::CommandButton& Befehl1;  // SAVE
    forms::Label& Bezeichnung1;     // the name of the file last clicked
    forms::CommandButton& Befehl2;  // QUIT
    forms::Frame& Rahmen1;          // the help panel
    forms::Label& Bezeichnung2;
    forms::Label& Bezeichnung3;
    forms::Label& Bezeichnung4;

    // What a double click on a file and SAVE do: loading and saving.
    std::function<void()> on_load;
    std::function<void()> on_save;

  private:
    void drive_change();
    void directory_change();
    // Runs a step of the drive change, and once more on the previous drive if it fails;
    // false when the second try fails too.
    bool with_fallback(const std::function<void()>& step);

    std::string last_good_dir_;  // where the lists go back to when a change fails
    bool recovering_ = false;
};

}  // namespace ironmarch::screens
