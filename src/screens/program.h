// The program: its three screens, the loaded team, start-up, loading and saving.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/kit.h"
#include "model/file_calls.h"
#include "model/team.h"
#include "places/drives.h"
#include "screens/editor_screen.h"
#include "screens/explain_screen.h"
#include "screens/file_screen.h"

namespace ironmarch::screens {

inline constexpr const char32_t* kCantRead = U"Can't read data!";
inline constexpr const char32_t* kCantSave = U"Can't Save datas!";
// The failure message when even putting the old bytes back failed.
inline constexpr const char32_t* kCantSaveMayHoldTeam =
    U"Can't Save datas!\rThe saved game may hold the new team.";
// The failure message when another program holds the saved game's lock.
inline constexpr const char32_t* kCantSaveLocked =
    U"Can't Save datas!\rAnother program is saving the file.";

// What loading and saving say of a NAME~journal beside the saved game that is not the user's
// own save's, or is broken; journal is its name.
std::u32string foreign_journal_loaded(const std::u32string& journal);
std::u32string foreign_journal_refused(const std::u32string& journal);

// What the command line chose.
struct ProgramOptions {
    // Whether a save keeps the saved game's earlier bytes in NAME~ first.
    bool backups = true;
};

class Program {
  public:
    Program(forms::Kit& kit, places::Drives& drives,
            model::FileCalls& calls = model::posix_file_calls(), ProgramOptions options = {});

    // Switches to 80 x 50, shows the file screen and writes the fixed texts. Throws
    // forms::DisplayTooSmall when the display is too small even for a view of the
    // screen, before anything shows.
    void start();
    // Starts as start() does, then opens path as the user would: a directory shows on the
    // file screen; a file's directory does, with the file selected and loaded as a double
    // click loads it. A file that cannot be loaded leaves the file screen with the message.
    void start_at(const std::string& path);
    // Loads the file selected in the file list and shows its team on the editor screen.
    void load();
    // Writes the team into the file selected in the file list, after keeping the file's
    // bytes as its backup when they are not a version this run wrote.
    void save();

    forms::Kit& kit;
    model::FileCalls& calls;
    FileScreen file;
    EditorScreen editor;
    ExplainScreen explain;
    // The team of the last successful load; none before the first.
    std::optional<model::Team> team;

  private:
    void fail(const char32_t* message);
    // Whether a file opened for saving holds something this run did not write.
    bool backup_due(const model::FileStamp& stamp) const;
    void remember_written(const model::FileStamp& stamp);

    ProgramOptions options_;
    // The stamp of every file this run wrote, as its last write left it; one per file.
    std::vector<model::FileStamp> written_;
    // Files (by device and inode) whose content is unknown after a save that failed and could
    // not be undone: this run's own, whatever their stamp.
    std::vector<model::FileStamp> unknown_;
};

}  // namespace ironmarch::screens
