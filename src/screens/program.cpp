#include "screens/program.h"

#include <algorithm>

#include "model/game_file.h"
#include "model/journal.h"
#include "model/load.h"
#include "model/save_plan.h"
#include "screens/help_text.h"
#include "text/utf8.h"

namespace ironmarch::screens {
namespace {

// The name of the journal beside the saved game name, as the user sees it in the lists.
std::u32string journal_of(const std::string& name) {
    return text::decode_utf8(model::journal_name(model::split_path(name).base));
}

}  // namespace

std::u32string foreign_journal_loaded(const std::u32string& journal) {
    return U"A foreign or broken " + journal + U"\rstands beside the file: it was left alone.";
}

std::u32string foreign_journal_refused(const std::u32string& journal) {
    return U"Can't Save datas!\rA foreign or broken " + journal +
           U"\rstands beside the file: remove it, then save again.";
}

Program::Program(forms::Kit& k, places::Drives& drives, model::FileCalls& c, ProgramOptions options)
    : kit(k), calls(c), file(k, drives), editor(k), explain(k), options_(options) {
    file.on_load = [this] { load(); };
    file.on_save = [this] { save(); };
    editor.on_menu = [this] { kit.show(file.form); };
    // Back to the team as the file screen found it: its edits and their history untouched.
    // Before the first load there is no team to go back to.
    file.on_back = [this] {
        if (!team) return;
        kit.show(editor.form);
        kit.hide(file.form);
    };
    editor.on_explain = [this] { explain.show(); };
}

void Program::start() {
    kit.switch_to_80x50();
    kit.show(file.form);
    explain.write_item_lists();
    file.help_labels[0]->set_caption(help_part1());
    file.help_labels[1]->set_caption(help_part2());
    file.help_labels[2]->set_caption(help_part3());
}

void Program::fail(const char32_t* message) {
    kit.beep();
    kit.message_box(message);
}

void Program::load() {
    // The file is read whole before anything changes, so a file that cannot be read
    // leaves the team that was loaded before, and a later save cannot write a half-reset
    // team over a good saved game.
    std::string name = file.file_list.file_name();
    auto image = name.empty() ? std::nullopt : model::read_image(calls, name);
    if (!image) {
        fail(kCantRead);
        return;
    }
    team = model::load_team(image->bytes);
    editor.show(*team);
    editor.show_file_name(text::decode_utf8(name));
    kit.show(editor.form);
    kit.hide(file.form);
    if (image->foreign_journal) fail(foreign_journal_loaded(journal_of(name)).c_str());
}

void Program::save() {
    std::string name = file.file_list.file_name();
    // Nothing was loaded yet, or no file is selected: there is nothing to write, or
    // nowhere to write it.
    if (!team || name.empty()) {
        fail(kCantSave);
        return;
    }
    model::SavePlan plan = model::plan_save(*team);
    // "One moment.." once the file is open: a file that cannot be opened keeps the caption.
    const model::WriteResult result = model::write_patch(
        calls, name, plan.patch,
        [this](const model::FileStamp& stamp) { return backup_due(stamp); },
        [this] {
            file.save_button.set_caption(U"One moment..");
            kit.present_now();
        });
    if (result.written) remember_written(*result.written);
    if (result.unknown) unknown_.push_back(*result.unknown);
    if (!result.ok) {
        // The failure message, and where not even the old bytes could go back, what the
        // file may hold now.
        switch (result.refusal) {
            case model::Refusal::Locked:
                fail(kCantSaveLocked);
                break;
            case model::Refusal::ForeignJournal:
                fail(foreign_journal_refused(journal_of(name)).c_str());
                break;
            case model::Refusal::None:
                fail(result.may_hold_patch ? kCantSaveMayHoldTeam : kCantSave);
                break;
        }
        return;
    }
    // The name boxes show what the file now holds: the text filled up with blanks, or
    // the default name for a blank one.
    team->names = plan.names;
    // The team now is the file saved into, which may be another than the one loaded (chosen
    // on the file screen before going back by Esc).
    editor.show_file_name(text::decode_utf8(name));
    editor.show_saved();
    file.save_button.set_caption(U"Save");
}

// A file's first save in this run keeps a backup, and so does every save into a file
// that changed since this run wrote it: the backup always holds the last version that
// this run did not write. Loading needs no record of its own: a file changed between a
// save and a later load has a new stamp either way.
bool Program::backup_due(const model::FileStamp& stamp) const {
    if (!options_.backups) return false;
    const auto same_file = [&](const model::FileStamp& known) {
        return known.device == stamp.device && known.inode == stamp.inode;
    };
    if (std::any_of(unknown_.begin(), unknown_.end(), same_file)) return false;
    return std::find(written_.begin(), written_.end(), stamp) == written_.end();
}

void Program::remember_written(const model::FileStamp& stamp) {
    std::erase_if(written_, [&](const model::FileStamp& known) {
        return known.device == stamp.device && known.inode == stamp.inode;
    });
    written_.push_back(stamp);
}

}  // namespace ironmarch::screens
