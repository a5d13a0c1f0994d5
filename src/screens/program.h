// The program: its screens and start-up.
#pragma once

#include "forms/kit.h"
#include "screens/file_screen.h"

namespace ironmarch::screens {

class Program {
  public:
    explicit Program(forms::Kit& kit);

    // Switches to 80 x 50, shows the file screen and writes the fixed texts. Throws
    // forms::IllegalFunctionCall when the display is too small, before anything shows.
    void start();

    forms::Kit& kit;
    FileScreen file;
};

}  // namespace ironmarch::screens
