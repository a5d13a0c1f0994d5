// The program's screens on a fake backend, in a temporary directory tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <system_error>

#include "forms/kit.h"
#include "places/drives.h"
#include "screens/program.h"
#include "support/fake_backend.h"
#include "support/temp_tree.h"

namespace ironmarch::testing {

// Drives whose change of directory the test can make fail for chosen paths.
class RefusingDrives : public places::Drives {
  public:
    using places::Drives::Drives;
    void change_dir(const std::string& path) override {
        if (refused.count(path)) throw std::system_error(EIO, std::generic_category(), path);
        places::Drives::change_dir(path);
    }
    std::set<std::string> refused;
};

struct ScreenHarness {
    // Starts the program with the tree's "start" directory as the current one.
    explicit ScreenHarness(const TempTree& tree,
                           const std::string& mount_table = "/proc/self/mounts",
                           model::FileCalls& calls = model::posix_file_calls(),
                           screens::ProgramOptions options = {})
        : cwd(tree.dir("start")),
          drives(mount_table),
          kit(backend),
          program(kit, drives, calls, options) {
        program.start();
        kit.present();
    }

    void click(int col, int row) {
        clock += 1000;
        press(col, row);
        release(col, row);
    }
    void double_click(int col, int row) {
        click(col, row);
        clock += 100;
        press(col, row);
        release(col, row);
    }
    void press(int col, int row) {
        kit.dispatch(
            {forms::MouseEvent{forms::MouseAction::Press, col, row}, forms::Millis(clock)});
    }
    void release(int col, int row) {
        kit.dispatch(
            {forms::MouseEvent{forms::MouseAction::Release, col, row}, forms::Millis(clock + 20)});
    }
    void key(forms::Key k, char32_t ch = 0) {
        kit.dispatch({forms::KeyEvent{k, ch, false}, forms::Millis(clock)});
    }
    // Answers the next message box with Enter, remembering its text; "" when none came.
    void expect_message() {
        message.clear();
        backend.on_wait = [this] {
            if (!kit.message_box_up()) return;
            for (int row = 20; row < 30; ++row) {
                auto line = backend.last.row_text(row);
                for (const char32_t* m : {screens::kCantRead, screens::kCantSave})
                    if (line.find(m) != std::u32string::npos) message = m;
            }
            backend.queue_key(forms::Key::Enter);
            backend.on_wait = nullptr;
        };
    }
    // Selects a file of the file list by its name, as a click on it does.
    void click_file(const std::string& name) {
        auto& names = program.file.file_list.names();
        auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        int i = static_cast<int>(at - names.begin());
        click(2, 28 + i - program.file.file_list.top_index());
    }
    void double_click_file(const std::string& name) {
        click_file(name);
        clock += 100;
        press(2, 28 + program.file.file_list.selected() - program.file.file_list.top_index());
        release(2, 28 + program.file.file_list.selected() - program.file.file_list.top_index());
    }

    std::u32string text(int col, int row, int len) const {
        return backend.last.row_text(row).substr(col, len);
    }
    const forms::Cell& cell(int col, int row) const { return backend.last.at(col, row); }
    // The screen row of a directory list entry that shows this text, or -1.
    int dir_row(const std::u32string& entry) const {
        auto& dirs = program.file.dir_list;
        for (int i = dirs.top_index(); i < dirs.count(); ++i)
            if (dirs.item(i).find(entry) != std::u32string::npos) return 2 + i - dirs.top_index();
        return -1;
    }

    ScopedCwd cwd;
    FakeBackend backend;
    RefusingDrives drives;
    forms::Kit kit;
    screens::Program program;
    int clock = 0;
    std::u32string message;
};

}  // namespace ironmarch::testing
