#include "screens/file_screen.h"

#include <system_error>

#include "forms/text.h"
#include "screens/colours.h"

namespace ironmarch::screens {

using forms::Border;
using forms::Rect;

FileScreen::FileScreen(forms::Kit& k)
    : kit(k),
      Form2(k.create_form("Form2", kRed, kBlack)),
      Laufwerk1(coloured(Form2.add<forms::DriveListBox>(nullptr, "Laufwerk1", 0, Rect{1, 1, 18, 1}),
                         kRed, kBlack, 2)),
      Verzeichnis1(
          coloured(Form2.add<forms::DirListBox>(nullptr, "Verzeichnis1", 0, Rect{1, 2, 18, 26}),
                   kRed, kBlack, 4)),
      Datei1(coloured(
          Form2.add<forms::FileListBox>(nullptr, "Datei1", 0, Rect{1, 28, 18, 14}, "*.SAV"), kRed,
          kBlack, 3)),
      Befehl1(coloured(Form2.add<forms::CommandButton>(nullptr, "Befehl1", 0, Rect{1, 42, 18, 5}),
                       kRed, kBlack, 0)),
      Bezeichnung1(coloured(Form2.add<forms::Label>(nullptr, "Bezeichnung1", 0, Rect{1, 47, 18, 3}),
                            kRed, kLightRed)),
      Befehl2(coloured(Form2.add<forms::CommandButton>(nullptr, "Befehl2", 0, Rect{72, 0, 8, 5}),
                       kRed, kBlack, 1)),
      Rahmen1(coloured(Form2.add<forms::Frame>(nullptr, "Rahmen1", 0, Rect{20, 0, 52, 50}), kRed,
                       kBlack)),
      Bezeichnung2(coloured(
          Form2.add<forms::Label>(&Rahmen1, "Bezeichnung2", 0, Rect{0, 0, 51, 15}), kRed, kYellow)),
      Bezeichnung3(
          coloured(Form2.add<forms::Label>(&Rahmen1, "Bezeichnung3", 0, Rect{0, 15, 51, 17}), kRed,
                   kYellow)),
      Bezeichnung4(
          coloured(Form2.add<forms::Label>(&Rahmen1, "Bezeichnung4", 0, Rect{0, 32, 51, 16}), kRed,
                   kYellow)) {
    Befehl1.set_caption(U"SAVE");
    Befehl2.set_caption(U"QUIT");
    Bezeichnung1.set_border(Border::Double);
    for (auto* help : {&Bezeichnung2, &Bezeichnung3, &Bezeichnung4}) help->set_caption(U"Label");

    // The lists open on the current directory; the handlers come after, as on a form
    // that has just been loaded.
    forms::Drives& drives = kit.drives();
    std::string cwd = drives.current_dir();
    try {
        Verzeichnis1.set_path(cwd);
        Datei1.set_path(cwd);
    } catch (const std::system_error&) {
        // The current directory vanished under us: start at the root instead.
        cwd.assign(1, '/');
        drives.change_dir(cwd);
        Verzeichnis1.set_path(cwd);
        Datei1.set_path(cwd);
    }
    last_good_dir_ = cwd;
    Laufwerk1.follow(drives.drive_of(cwd));

    Laufwerk1.on_change = [this](int) { drive_change(); };
    Verzeichnis1.on_change = [this](int) { directory_change(); };
    Datei1.on_click = [this](int) {
        Bezeichnung1.set_caption(forms::decode_utf8(Datei1.file_name()));
    };
    Datei1.on_double_click = [this](int) {
        if (on_load) on_load();
    };
    Befehl1.on_click = [this](int) {
        if (on_save) on_save();
    };
    Befehl2.on_click = [this](int) { kit.end(0); };
}

void FileScreen::directory_change() {
    forms::Drives& drives = kit.drives();
    try {
        // The directory shown becomes the current one, so that the bare name from the file
        // list names a file in it; the drive list shows the drive that holds it.
        drives.change_dir(Verzeichnis1.path());
        Laufwerk1.follow(drives.drive_of(Verzeichnis1.path()));
        Datei1.set_path(Verzeichnis1.path());
        last_good_dir_ = Verzeichnis1.path();
    } catch (const std::system_error&) {
        // A directory that cannot be entered: beep and show the last one that worked. Going
        // back raises this change once more; if that fails too the lists stay as they are.
        kit.beep();
        if (recovering_) return;
        recovering_ = true;
        try {
            Verzeichnis1.set_path(last_good_dir_);
        } catch (const std::system_error&) {
        }
        recovering_ = false;
    }
}

void FileScreen::drive_change() {
    forms::Drives& drives = kit.drives();
    // Showing the drive's current directory runs the directory change inside this step.
    if (!with_fallback([&] { Verzeichnis1.set_path(drives.current_dir_of(Laufwerk1.drive())); }))
        return;
    with_fallback([&] { drives.change_dir(Verzeichnis1.path()); });
}

bool FileScreen::with_fallback(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::system_error&) {
    }
    // A drive without a disk: beep, the drive list goes back to the drive of the directory
    // still shown, and the step runs once more with that drive.
    kit.beep();
    Laufwerk1.follow(kit.drives().drive_of(Verzeichnis1.path()));
    try {
        step();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace ironmarch::screens
