#include "screens/program.h"

#include "model/load.h"
#include "model/save.h"
#include "screens/help_text.h"

namespace ironmarch::screens {

Program::Program(forms::Kit& k, model::FileCalls& c)
    : kit(k), calls(c), file(k), editor(k), explain(k) {
    file.on_load = [this] { load(); };
    file.on_save = [this] { save(); };
    editor.on_menu = [this] { kit.show(file.Form2); };
    editor.on_explain = [this] { explain.show(); };
}

void Program::start() {
    kit.switch_to_80x50();
    kit.show(file.Form2);
    explain.write_item_lists();
    file.Bezeichnung2.set_caption(help_part1());
    file.Bezeichnung3.set_caption(help_part2());
    file.Bezeichnung4.set_caption(help_part3());
}

void Program::fail(const char32_t* message) {
    kit.beep();
    kit.message_box(message);
}

void Program::load() {
    // The file is read whole before anything changes, so a file that cannot be read
    // leaves the team that was loaded before, and a later save cannot write a half-reset
    // team over a good saved game.
    std::string name = file.Datei1.file_name();
    auto image = name.empty() ? std::nullopt : model::read_image(calls, name);
    if (!image) {
        fail(kCantRead);
        return;
    }
    team = model::load_team(*image);
    editor.show(*team);
    kit.show(editor.Form1);
    kit.hide(file.Form2);
}

void Program::save() {
    std::string name = file.Datei1.file_name();
    // Nothing was loaded yet, or no file is selected: there is nothing to write, or
    // nowhere to write it.
    if (!team || name.empty()) {
        fail(kCantSave);
        return;
    }
    editor.read_names(*team);
    model::SavePlan plan = model::plan_save(*team);
    file.Befehl1.set_caption(U"One moment..");
    kit.present();
    if (!model::write_patch(calls, name, plan.patch)) {
        fail(kCantSave);
        return;
    }
    // The name boxes show what the file now holds: the text filled up with blanks, or
    // the default name for a blank one.
    team->names = plan.names;
    for (int i = 0; i < EditorScreen::kSoldiers; ++i)
        if (team->present[i]) editor.Text1[i]->set_text(team->names[i]);
    file.Befehl1.set_caption(U"Save");
}

}  // namespace ironmarch::screens
