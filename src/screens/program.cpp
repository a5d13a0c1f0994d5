#include "screens/program.h"

#include "screens/help_text.h"

namespace ironmarch::screens {

Program::Program(forms::Kit& k) : kit(k), file(k) {}

void Program::start() {
    kit.switch_to_80x50();
    kit.show(file.Form2);
    file.Bezeichnung2.set_caption(help_part1());
    file.Bezeichnung3.set_caption(help_part2());
    file.Bezeichnung4.set_caption(help_part3());
}

}  // namespace ironmarch::screens
