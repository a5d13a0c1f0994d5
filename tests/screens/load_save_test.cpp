#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/faulty_file_calls.h"
#include "savegen.h"
#include "screen_harness.h"
#include "screens/version.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using savegen::SaveBuilder;
using testing::read_bytes;
using testing::ScreenHarness;
using testing::team_file;
using testing::TempTree;
using testing::write_bytes;

using Bytes = std::vector<std::uint8_t>;

// Puts bytes into soldier i's record at record offset n.
void put(Bytes& file, int soldier, std::size_t n, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + 28 + 512 * soldier + static_cast<long>(n));
}

// What a save of team_file()'s team, unedited, makes of the file `before`, written out by
// hand: every present soldier's items as new, pockets beyond the vest empty, the names cut to
// six letters and capitalised, camouflage as 255 or 0, health twice, 0 and 100, the points
// from agility down to expert class.
Bytes team_saved_over(Bytes file) {
    const Bytes nothing(12, 0);
    const Bytes vest5 = {53, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::pair<int, const char*> soldiers[] = {{0, "Kira  "}, {1, "Soldb "}, {2, "Soldc "},
                                                    {4, "Solde "}, {5, "Soldf "}, {6, "Soldg "},
                                                    {7, "Soldh "}};
    for (auto [i, name] : soldiers) {
        for (int s = 0; s < 12; ++s)
            put(file, i, 12 * static_cast<std::size_t>(s), s == 6 ? vest5 : nothing);
        put(file, i, 366, Bytes(name, name + 6));
        put(file, i, 387, {80, 80, 0});
        put(file, i, 394, {100, 46, 45, 44, 43, 42, 41, 40, 3});
        put(file, i, 433, {0});
    }
    // Kira: a scoped .357, the 2-pocket vest, grenades in pocket 1; the first aid kit in
    // pocket 3 lies beyond the vest and goes. Health 150, camouflaged.
    put(file, 0, 0, {4, 10, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0});
    put(file, 0, 72, {50, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put(file, 0, 84, {28, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100});
    put(file, 0, 387, {150, 150, 0});
    put(file, 0, 433, {255});
    // Soldier 5: an unknown value 200 in the right hand, no vest.
    put(file, 5, 12, {200, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put(file, 5, 72, nothing);
    return file;
}

struct LoadSaveTest : ::testing::Test {
    LoadSaveTest() { write_bytes(tree.path("start/TEAM.SAV"), original); }
    TempTree tree;
    std::vector<std::uint8_t> original = (tree.dir("start"), team_file());
};

TEST_F(LoadSaveTest, ADoubleClickShowsTheTeamOnTheEditorScreen) {
    ScreenHarness s(tree);
    auto& e = s.program.editor;
    s.double_click_file("TEAM.SAV");
    ASSERT_EQ(s.kit.top(), &e.form);
    EXPECT_FALSE(s.kit.shown(s.program.file.form));
    EXPECT_EQ(s.program.file.file_name_label.caption(), U"TEAM.SAV");
    s.kit.present();
    // The day line over the title, the first panel's items, points and name.
    EXPECT_EQ(s.text(24, 0, 33), U"Day: 12  Northern pass           ");
    EXPECT_EQ(s.text(1, 3, 6), U"►.357◄");  // the first item button holds the focus
    EXPECT_EQ(s.text(7, 3, 6), U"  --  ");
    EXPECT_EQ(s.text(39, 3, 6), U" 2Vst ");
    EXPECT_EQ(s.text(46, 3, 6), U" gren ");
    EXPECT_EQ(s.text(1, 5, 12), U"Name: kira  ");
    EXPECT_EQ(s.text(14, 5, 6), U" 150  ");  // health, the leftmost point label
    EXPECT_EQ(s.text(70, 5, 6), U" 3    ");  // expert class, the rightmost
    // Colours: camouflaged, pockets 3 to 5 lost under the 2-pocket vest, soldier 0 source.
    EXPECT_EQ(s.cell(32, 2).back(), 4);
    EXPECT_EQ(s.cell(32, 8).back(), 10);
    std::vector<int> pockets;
    for (int s_ = 7; s_ < 12; ++s_) pockets.push_back(e.item_buttons[s_]->back_colour());
    EXPECT_EQ(pockets, (std::vector<int>{2, 2, 4, 4, 4}));
    EXPECT_EQ(e.source_buttons[0]->back_colour(), 4);
    EXPECT_EQ(e.cash_field->fore_colour(), 12);
    // Soldier 5: no vest, so all five pockets lost; an unknown value shows "-??-".
    EXPECT_EQ(e.item_button({5, 1}).caption(), U"-?\?-");
    for (const model::Pocket p : model::kPockets)
        EXPECT_EQ(e.item_button(model::SoldierSlot{5, 0}.pocket(p)).back_colour(), 4);
    // Soldier 3 is absent: his panel, "S" and "C" are disabled and drawn grey.
    EXPECT_FALSE(e.panels[3]->enabled());
    EXPECT_FALSE(e.source_buttons[3]->enabled());
    EXPECT_FALSE(e.copy_buttons[3]->enabled());
    EXPECT_TRUE(e.panels[4]->enabled());
    EXPECT_EQ(s.cell(3, 3 + 18).fore(), 8);
}

TEST_F(LoadSaveTest, AnAbsentSoldiersPanelReactsToNothing) {
    ScreenHarness s(tree);
    auto& e = s.program.editor;
    s.double_click_file("TEAM.SAV");
    auto* before = s.kit.top()->focused();
    s.click(s.program.editor.item_button({3, 0}));
    s.click(*s.program.editor.name_boxes[3]);
    s.click(*s.program.editor.source_buttons[3]);
    EXPECT_EQ(s.kit.top()->focused(), before);
    // Tab passes from soldier 2's name box straight to soldier 4's first item.
    s.kit.set_focus(*e.name_boxes[2]);
    s.key(forms::Key::Tab);
    EXPECT_EQ(s.kit.top()->focused(), e.item_buttons[12 * 4]);
}

TEST_F(LoadSaveTest, SaveWritesTheTeamIntoTheSelectedFileAndNothingElse) {
    ScreenHarness s(tree);
    auto& f = s.program.file;
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    ASSERT_EQ(s.kit.top(), &f.form);
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.backend.beeps, 0);
    EXPECT_EQ(f.save_button.caption(), U"Save");
    auto saved = read_bytes(tree.path("start/TEAM.SAV"));
    EXPECT_EQ(saved, team_saved_over(original));
    // A few bytes spelled out: the name, camouflage days, health twice, the constants.
    EXPECT_EQ(std::string(saved.begin() + 394, saved.begin() + 400), "Kira  ");
    EXPECT_EQ(saved[461], 255);
    EXPECT_EQ(saved[415], 150);
    EXPECT_EQ(saved[416], 150);
    EXPECT_EQ(saved[417], 0);
    EXPECT_EQ(saved[422], 100);
    // The absent soldier's record is untouched, and so is the cash field.
    int r3 = 28 + 512 * 3;
    EXPECT_TRUE(std::equal(saved.begin() + r3, saved.begin() + r3 + 512, original.begin() + r3));
    EXPECT_TRUE(std::equal(saved.begin() + 20720, saved.begin() + 20724, original.begin() + 20720));
    // The name boxes now show what was written: the text filled up with blanks.
    EXPECT_EQ(s.program.editor.name_boxes[0]->text(), U"kira      ");
    EXPECT_EQ(s.program.editor.name_boxes[3]->text(), U"");
}

TEST_F(LoadSaveTest, SaveGoesToTheFileSelectedAtThatMoment) {
    auto other = SaveBuilder::random(24576, 99).bytes();
    write_bytes(tree.path("start/OTHER.SAV"), other);
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    s.click_file("OTHER.SAV");
    s.click(s.program.file.save_button);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
    EXPECT_EQ(read_bytes(tree.path("start/OTHER.SAV")), team_saved_over(other));
    // The backup beside it holds what it held before; the loaded file has none.
    EXPECT_EQ(read_bytes(tree.path("start/OTHER.SAV~")), other);
    EXPECT_FALSE(std::filesystem::exists(tree.path("start/TEAM.SAV~")));
}

TEST_F(LoadSaveTest, SavingBeforeAnyLoadChangesNoByte) {
    ScreenHarness s(tree);
    s.click_file("TEAM.SAV");
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_EQ(s.backend.beeps, 1);
    EXPECT_EQ(s.program.file.save_button.caption(), U"SAVE");
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
}

TEST_F(LoadSaveTest, TheCashBonusNeedsAFileLongEnoughForIt) {
    // 4124 bytes hold the whole team but not the cash field: nothing at all is written.
    write_bytes(tree.path("start/FIT.SAV"), team_file(4124));
    ScreenHarness s(tree);
    s.double_click_file("FIT.SAV");
    s.click(*s.program.editor.cash_field);
    s.click(*s.program.editor.menu_field);
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_EQ(read_bytes(tree.path("start/FIT.SAV")), team_file(4124));
    // The long file takes the bonus: 00 00 0B at 20720, and 20723 keeps its byte.
    s.click_file("TEAM.SAV");
    s.click(s.program.file.save_button);
    auto saved = read_bytes(tree.path("start/TEAM.SAV"));
    EXPECT_EQ(std::vector<int>(saved.begin() + 20720, saved.begin() + 20724),
              (std::vector<int>{0x00, 0x00, 0x0B, original[20723]}));
}

TEST_F(LoadSaveTest, AFileThatVanishedOrChangedIntoSomethingElseIsNeverCreatedOrWritten) {
    write_bytes(tree.path("start/SPARE.SAV"), original);
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    s.click_file("SPARE.SAV");
    std::filesystem::remove(tree.path("start/SPARE.SAV"));
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_FALSE(std::filesystem::exists(tree.path("start/SPARE.SAV")));
    // Now a directory stands under that name.
    std::filesystem::create_directory(tree.path("start/SPARE.SAV"));
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("start/SPARE.SAV")));
    EXPECT_EQ(s.backend.beeps, 2);
}

TEST_F(LoadSaveTest, AFileThatCannotBeReadGivesTheMessageAndKeepsTheTeamLoadedBefore) {
    tree.file("start/GONE.SAV", "x");
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    std::filesystem::remove(tree.path("start/GONE.SAV"));
    s.expect_message();
    s.double_click_file("GONE.SAV");
    EXPECT_EQ(s.message, kCantRead);
    EXPECT_EQ(s.backend.beeps, 1);
    EXPECT_EQ(s.kit.top(), &s.program.file.form);
    // The earlier team is whole: saving it now writes the same bytes as before.
    EXPECT_EQ(s.program.team->names[0], U"kira");
    EXPECT_EQ(s.program.editor.item_buttons[0]->caption(), U".357");
}

TEST_F(LoadSaveTest, EveryFaultOfTheFileLayerEndsInItsMessage) {
    for (bool saving : {false, true}) {
        // Loading once more before a save, so both start from the same calls.
        auto run = [&](ScreenHarness& s) {
            if (saving) {
                s.double_click_file("TEAM.SAV");
                s.click(*s.program.editor.menu_field);
                s.click(s.program.file.save_button);
            } else {
                s.double_click_file("TEAM.SAV");
            }
        };
        // A clean run tells which calls the operation makes.
        model::FaultyFileCalls probe;
        {
            ScreenHarness s(tree, "/proc/self/mounts", probe);
            run(s);
            ASSERT_EQ(s.backend.beeps, 0);
        }
        write_bytes(tree.path("start/TEAM.SAV"), original);
        std::filesystem::remove(tree.path("start/TEAM.SAV~"));
        std::size_t first = saving ? 5 : 1;  // a save's calls follow the four of its load
        for (std::size_t n = first; n <= probe.log().size(); ++n) {
            model::FileCall call = probe.log()[n - 1];
            bool transfers = call == model::FileCall::Read || call == model::FileCall::Pread ||
                             call == model::FileCall::Pwrite;
            for (bool shorten : {false, true}) {
                if (shorten && !transfers) continue;
                write_bytes(tree.path("start/TEAM.SAV"), original);
                model::FaultyFileCalls calls;
                if (shorten)
                    calls.shorten_call(static_cast<int>(n));
                else
                    calls.fail_call(static_cast<int>(n), EIO);
                ScreenHarness s(tree, "/proc/self/mounts", calls);
                s.expect_message();
                run(s);
                std::string what = std::string(saving ? "save, " : "load, ") +
                                   std::string(model::file_call_name(call)) + " call " +
                                   std::to_string(n) + (shorten ? " short" : " EIO");
                EXPECT_TRUE(calls.fault_hit()) << what;
                EXPECT_EQ(s.message, saving ? kCantSave : kCantRead) << what;
                EXPECT_EQ(s.backend.beeps, 1) << what;
                EXPECT_EQ(calls.open_descriptors(), 0u) << what;
                if (!saving) {
                    EXPECT_EQ(s.kit.top(), &s.program.file.form) << what;
                } else {
                    // A failed save leaves every byte as it was, and no temporary file.
                    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original) << what;
                    for (const auto& entry :
                         std::filesystem::directory_iterator(tree.path("start"))) {
                        const std::string name = entry.path().filename().string();
                        EXPECT_TRUE(name == "TEAM.SAV" || name == "TEAM.SAV~") << what << name;
                    }
                }
                std::filesystem::remove(tree.path("start/TEAM.SAV~"));
            }
        }
    }
}

// Refuses to open any file for writing, as the system does for a read-only file; root may
// write any file, so this runs as root as well.
class ReadOnlyFiles : public model::FileCalls {
  public:
    int open(const char* path, int flags) override {
        if ((flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::open(path, flags);
    }
};

TEST_F(LoadSaveTest, AReadOnlyFileLoadsButRefusesTheSave) {
    ReadOnlyFiles read_only;
    ScreenHarness s(tree, "/proc/self/mounts", read_only);
    s.double_click_file("TEAM.SAV");
    ASSERT_EQ(s.kit.top(), &s.program.editor.form);
    s.click(*s.program.editor.menu_field);
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
    EXPECT_FALSE(std::filesystem::exists(tree.path("start/TEAM.SAV~")));

    if (::geteuid() == 0) return;  // root writes it anyway
    ::chmod(tree.path("start/TEAM.SAV").c_str(), 0444);
    ScreenHarness real(tree);
    real.double_click_file("TEAM.SAV");
    real.click(5, 49);
    real.expect_message();
    real.click(5, 43);
    EXPECT_EQ(real.message, kCantSave);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
}

TEST_F(LoadSaveTest, TheTitleNamesTheLoadedFile) {
    write_bytes(tree.path("start/A_RATHER_LONG_NAME.SAV"), original);
    ScreenHarness s(tree);
    s.kit.present();
    EXPECT_EQ(s.program.editor.title.caption().substr(56),
              std::u32string(5, U' ') + U"[ version " + kVersion + U" ]");
    s.double_click_file("TEAM.SAV");
    s.kit.present();
    EXPECT_EQ(s.text(1, 0, 23), U"[ Ironmarch Editor ]   ");
    EXPECT_EQ(s.text(57, 0, 22), U"          [ TEAM.SAV ]");
    // Another file loaded: its name, cut to fit.
    s.click(5, 49);
    s.double_click_file("A_RATHER_LONG_NAME.SAV");
    s.kit.present();
    EXPECT_EQ(s.text(57, 0, 22), U"[ A_RATHER_LONG_NA.. ]");
}

// The backups a run makes. Each case is a fresh run on TEAM.SAV loaded, with steps between
// its saves, and what TEAM.SAV~ holds at the end.
TEST_F(LoadSaveTest, ABackupKeepsTheLastVersionThisRunDidNotWrite) {
    const Bytes foreign = SaveBuilder::random(24576, 41).bytes();
    const Bytes earlier_backup = {'o', 'l', 'd'};
    enum class Step { Save, OtherProgramWrites, Reload };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool backups;
        std::optional<Bytes> backup;  // none: no backup file
        std::optional<Bytes> saved;   // what TEAM.SAV holds at the end; none: another team
    };
    const Bytes ours = team_saved_over(original);
    const Case cases[] = {
        {"first save", {Step::Save}, true, original, ours},
        {"second save keeps the first backup", {Step::Save, Step::Save}, true, original, ours},
        {"changed by another program between two saves",
         {Step::Save, Step::OtherProgramWrites, Step::Save},
         true,
         foreign,
         team_saved_over(foreign)},
        {"changed before the first save",
         {Step::OtherProgramWrites, Step::Save},
         true,
         foreign,
         team_saved_over(foreign)},
        {"loaded again unchanged", {Step::Save, Step::Reload, Step::Save}, true, original, ours},
        {"changed, then loaded again",
         {Step::Save, Step::OtherProgramWrites, Step::Reload, Step::Save},
         true,
         foreign,
         std::nullopt},
        {"--no-backup", {Step::Save, Step::Save}, false, std::nullopt, ours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(tree.path("start/TEAM.SAV"), original);
        std::filesystem::remove(tree.path("start/TEAM.SAV~"));
        ScreenHarness s(tree, "/proc/self/mounts", model::posix_file_calls(),
                        ProgramOptions{c.backups});
        s.double_click_file("TEAM.SAV");
        s.click(5, 49);
        for (Step step : c.steps) {
            switch (step) {
                case Step::Save:
                    s.click(5, 43);
                    break;
                case Step::OtherProgramWrites:
                    write_bytes(tree.path("start/TEAM.SAV"), foreign);
                    break;
                case Step::Reload:
                    s.double_click_file("TEAM.SAV");
                    s.click(5, 49);
                    break;
            }
        }
        EXPECT_EQ(s.backend.beeps, 0);
        if (c.saved) {
            EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), *c.saved);
        } else {
            EXPECT_NE(read_bytes(tree.path("start/TEAM.SAV")), foreign);  // it was written
        }
        ASSERT_EQ(std::filesystem::exists(tree.path("start/TEAM.SAV~")), c.backup.has_value());
        if (c.backup) {
            EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV~")), *c.backup);
        }
    }

    // A backup from an earlier run is replaced at this run's first save.
    write_bytes(tree.path("start/TEAM.SAV"), original);
    write_bytes(tree.path("start/TEAM.SAV~"), earlier_backup);
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(5, 49);
    s.click(5, 43);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV~")), original);
}

TEST_F(LoadSaveTest, NoBackupNoWrite) {
    // What stands in the backup's place, and whether the run can write the directory.
    struct Case {
        const char* what;
        std::function<void(const std::string& backup)> make;
    };
    const std::string target = tree.path("start/ELSEWHERE");
    const Case cases[] = {
        {"a directory", [](const std::string& b) { std::filesystem::create_directory(b); }},
        {"a FIFO", [](const std::string& b) { ASSERT_EQ(::mkfifo(b.c_str(), 0600), 0); }},
        {"a symbolic link",
         [&](const std::string& b) {
             write_bytes(target, {7});
             std::filesystem::create_symlink(target, b);
         }},
    };
    const std::string backup = tree.path("start/TEAM.SAV~");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(tree.path("start/TEAM.SAV"), original);
        c.make(backup);
        const auto type = std::filesystem::symlink_status(backup).type();
        ScreenHarness s(tree);
        s.double_click_file("TEAM.SAV");
        s.click(5, 49);
        s.expect_message();
        s.click(5, 43);
        EXPECT_EQ(s.message, kCantSave);
        EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
        EXPECT_EQ(std::filesystem::symlink_status(backup).type(), type);
        std::filesystem::remove_all(backup);
        std::filesystem::remove(target);
    }
    // An unwritable directory, injected so that it holds for root too.
    model::FaultyFileCalls calls;
    {
        model::FaultyFileCalls probe;
        ScreenHarness s(tree, "/proc/self/mounts", probe);
        s.double_click_file("TEAM.SAV");
        s.click(5, 49);
        s.click(5, 43);
        const auto& log = probe.log();
        const auto openat = std::find(log.begin(), log.end(), model::FileCall::Openat);
        ASSERT_NE(openat, log.end());
        calls.fail_call(static_cast<int>(openat - log.begin()) + 1, EACCES);
    }
    write_bytes(tree.path("start/TEAM.SAV"), original);
    std::filesystem::remove(backup);
    ScreenHarness s(tree, "/proc/self/mounts", calls);
    s.double_click_file("TEAM.SAV");
    s.click(5, 49);
    s.expect_message();
    s.click(5, 43);
    EXPECT_TRUE(calls.fault_hit());
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
    EXPECT_FALSE(std::filesystem::exists(backup));
    // With --no-backup the same save goes through.
    ScreenHarness plain(tree, "/proc/self/mounts", model::posix_file_calls(),
                        ProgramOptions{false});
    plain.double_click_file("TEAM.SAV");
    plain.click(5, 49);
    plain.click(5, 43);
    EXPECT_EQ(plain.backend.beeps, 0);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), team_saved_over(original));
}

TEST_F(LoadSaveTest, MenueAndExplainCoverTheEditorAndOkUncoversIt) {
    ScreenHarness s(tree);
    auto& p = s.program;
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.explain_field);
    ASSERT_EQ(s.kit.top(), &p.explain.form);
    EXPECT_EQ(p.explain.form.focused(), &p.explain.ok_button);
    s.key(forms::Key::Enter);  // "ok"
    ASSERT_EQ(s.kit.top(), &p.editor.form);
    s.kit.present();
    EXPECT_EQ(s.text(1, 5, 12), U"Name: kira  ");
    s.click(*s.program.editor.menu_field);
    EXPECT_EQ(s.kit.top(), &p.file.form);
    EXPECT_TRUE(s.kit.shown(p.editor.form));
    s.kit.present();
    EXPECT_EQ(s.text(21, 4, 44), U"- Choose a saved game and click on it twice.");
    // Clicks on the title, the status line and a frame border do nothing.
    s.double_click_file("TEAM.SAV");
    auto screen = s.backend.last;
    s.click(3, 0);
    s.click(30, 0);
    s.click(0, 10);
    s.kit.present();
    EXPECT_EQ(s.backend.last, screen);
}

}  // namespace
}  // namespace ironmarch::screens
