#include "screens/file_screen.h"

#include <system_error>

#include "places/listing.h"
#include "screens/colours.h"
#include "screens/key_help.h"
#include "screens/layout.h"
#include "text/utf8.h"

namespace ironmarch::screens {

using forms::Border;

namespace {

// The file screen's controls, in the order they are drawn; the help labels lie inside the
// help panel's frame, and start-up writes their texts.
// clang-format off
//                              name            index kind              rectangle          back  fore       caption   tab  border
constexpr ControlRow kDriveList{"Laufwerk1",    0,    Kind::DriveList,  {1, 1, 18, 1},     kRed, kBlack,    U"",      2};
constexpr ControlRow kDirList  {"Verzeichnis1", 0,    Kind::DirList,    {1, 2, 18, 26},    kRed, kBlack,    U"",      4};
constexpr ControlRow kFileList {"Datei1",       0,    Kind::FileList,   {1, 28, 18, 14},   kRed, kBlack,    U"",      3};
constexpr ControlRow kSave     {"Befehl1",      0,    Kind::Button,     {1, 42, 18, 5},    kRed, kBlack,    U"SAVE",  0};
constexpr ControlRow kFileName {"Bezeichnung1", 0,    Kind::Label,      {1, 47, 18, 3},    kRed, kLightRed, U"",     -1,  Border::Double};
constexpr ControlRow kQuit     {"Befehl2",      0,    Kind::Button,     {72, 0, 8, 5},     kRed, kBlack,    U"QUIT",  1};
constexpr ControlRow kHelpPanel{"Rahmen1",      0,    Kind::Frame,      {20, 0, 52, 50},   kRed, kBlack};
constexpr ControlRow kHelp[] = {
                               {"Bezeichnung2", 0,    Kind::Label,      {0, 0, 51, 15},    kRed, kYellow,   U"Label"},
                               {"Bezeichnung3", 0,    Kind::Label,      {0, 15, 51, 17},   kRed, kYellow,   U"Label"},
                               {"Bezeichnung4", 0,    Kind::Label,      {0, 32, 51, 16},   kRed, kYellow,   U"Label"},
};
// clang-format on

// The file list's pattern.
const std::string kSavedGames = "*.SAV";
// The levels of a path the directory list shows at most, so that the names of the deepest
// ones and of the subdirectories keep room in its 18 columns.
constexpr int kDirLevelsShown = 8;

forms::DirListing as_listing(places::Levels levels) {
    forms::DirListing listing{std::move(levels.path), {}, {}, levels.current};
    for (auto& line : levels.lines) {
        listing.lines.push_back(std::u32string(static_cast<std::size_t>(line.depth), U' ') +
                                text::decode_utf8(line.name));
        listing.paths.push_back(std::move(line.path));
    }
    return listing;
}

}  // namespace

forms::DirListing directory_listing(const std::string& path) {
    return as_listing(
        places::directory_levels(path, places::list_entries(path).directories, kDirLevelsShown));
}

FileScreen::FileScreen(forms::Kit& k, places::Drives& d)
    : kit(k),
      drives(d),
      form(k.create_form("Form2", kRed, kBlack)),
      drive_list(place_as<forms::DriveListBox>(form, kDriveList)),
      dir_list(place_as<forms::DirListBox>(form, kDirList)),
      file_list(place_as<forms::FileListBox>(form, kFileList)),
      save_button(place_as<forms::CommandButton>(form, kSave)),
      file_name_label(place_as<forms::Label>(form, kFileName)),
      quit_button(place_as<forms::CommandButton>(form, kQuit)),
      help_panel(place_as<forms::Frame>(form, kHelpPanel)) {
    for (std::size_t n = 0; n < help_labels.size(); ++n)
        help_labels[n] = &place_as<forms::Label>(form, kHelp[n], &help_panel);
    // The first list may name more drives (DOSBox's) than the start knew: the drive shown
    // is looked up again with it.
    drive_list.drives = [this] {
        const auto& list = drives.list();
        drive_list.follow(drives.drive_of(dir_list.path()));
        return list;
    };
    // One read of a directory gives the directory list its subdirectories and the file list
    // its saved games.
    dir_list.lister = [this](const std::string& path) {
        places::Entries entries = places::list_entries(path, kSavedGames);
        forms::DirListing listing =
            as_listing(places::directory_levels(path, entries.directories, kDirLevelsShown));
        listed_ = {listing.path, std::move(entries.files)};
        return listing;
    };

    // The lists open on the current directory; the handlers come after, as on a form
    // that has just been loaded.
    std::string cwd = drives.current_dir();
    try {
        dir_list.set_path(cwd);
        list_files(cwd);
    } catch (const std::system_error&) {
        // The current directory vanished under us: start at the root instead.
        cwd.assign(1, '/');
        drives.change_dir(cwd);
        dir_list.set_path(cwd);
        list_files(cwd);
    }
    last_good_dir_ = dir_list.path();
    drive_list.follow(drives.drive_of(cwd));

    // Events, as the file screen's table of handlers gives them.
    drive_list.on_change = [this] { drive_change(); };
    dir_list.on_change = [this] { directory_change(); };
    file_list.on_click = [this] {
        file_name_label.set_caption(text::decode_utf8(file_list.file_name()));
    };
    file_list.on_double_click = [this] {
        if (on_load) on_load();
    };
    save_button.on_click = [this] {
        if (on_save) on_save();
    };
    quit_button.on_click = [this] { kit.end(0); };
    // F10 does what QUIT does; Esc goes back to the team in edit, where there is one.
    form.key_card = file_key_card();
    form.key_bar = file_key_bar();
    form.on_key = [this](const forms::KeyEvent& key) {
        if (key.key == forms::Key::F10)
            kit.end(0);
        else if (key.key == forms::Key::Escape && on_back)
            on_back();
        else
            return false;
        return true;
    };
}

void FileScreen::list_files(const std::string& path) {
    // The saved games the directory list has just read are used once; anything else is read.
    text::NameList files = places::tidy_path(path) == listed_.path
                               ? std::move(listed_.files)
                               : places::list_entries(path, kSavedGames).files;
    listed_ = {};
    file_list.show(path, std::move(files));
}

void FileScreen::directory_change() {
    try {
        // The directory shown becomes the current one, so that the bare name from the file
        // list names a file in it; the drive list shows the drive that holds it.
        drives.change_dir(dir_list.path());
        drive_list.follow(drives.drive_of(dir_list.path()));
        list_files(dir_list.path());
        last_good_dir_ = dir_list.path();
    } catch (const std::system_error&) {
        // A directory that cannot be entered: beep and show the last one that worked. Going
        // back raises this change once more; if that fails too the lists stay as they are.
        kit.beep();
        if (recovering_) return;
        recovering_ = true;
        try {
            dir_list.set_path(last_good_dir_);
        } catch (const std::system_error&) {
        }
        recovering_ = false;
    }
}

void FileScreen::drive_change() {
    // Showing the drive's current directory runs the directory change inside this step.
    if (!with_fallback([&] { dir_list.set_path(drives.current_dir_of(drive_list.drive())); }))
        return;
    with_fallback([&] { drives.change_dir(dir_list.path()); });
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
    drive_list.follow(drives.drive_of(dir_list.path()));
    try {
        step();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace ironmarch::screens
