// The program: its three screens, the loaded team, start-up, loading and saving.
#pragma once

#include <optional>

#include "forms/kit.h"
#include "model/file_io.h"
#include "model/team.h"
#include "screens/editor_screen.h"
#include "screens/explain_screen.h"
#include "screens/file_screen.h"

namespace ironmarch::screens {

inline constexpr const char32_t* kCantRead = U"Can't read data!";
inline constexpr const char32_t* kCantSave = U"Can't Save datas!";

class Program {
  public:
    explicit Program(forms::Kit& kit, model::FileCalls& calls = model::posix_file_calls());

    // Switches to 80 x 50, shows the file screen and writes the fixed texts. Throws
    // forms::IllegalFunctionCall when the display is too small, before anything shows.
    void start();
    // Loads the file selected in the file list and shows its team on the editor screen.
    void load();
    // Writes the team into the file selected in the file list.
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
};

}  // namespace ironmarch::screens
