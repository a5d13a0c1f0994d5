// The program's screens on a fake backend, in a temporary directory tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "forms/kit.h"
#include "places/drives.h"
#include "screens/program.h"
#include "support/event_driver.h"
#include "support/fake_backend.h"
#include "support/kit_harness.h"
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

struct ScreenHarness : FakeKit, EventDriver {
    // Starts the program with the tree's "start" directory as the current one.
    explicit ScreenHarness(const TempTree& tree,
                           const std::string& mount_table = "/proc/self/mounts",
                           model::FileCalls& calls = model::posix_file_calls(),
                           screens::ProgramOptions options = {},
                           std::function<std::vector<places::FolderDrive>()> folder_drives = {})
        : EventDriver(kit),
          cwd(tree.dir("start")),
          drives(mount_table, std::move(folder_drives)),
          program(kit, drives, calls, options) {
        program.start();
        kit.present();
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
            queued.key(forms::Key::Enter);
            backend.on_wait = nullptr;
        };
    }
    // The screen row of a file of the file list, or -1.
    int file_row(const std::string& name) const {
        const auto& list = program.file.file_list;
        auto at = std::find(list.names().begin(), list.names().end(), name);
        if (at == list.names().end()) return -1;
        return list.screen_rect().row + static_cast<int>(at - list.names().begin()) -
               list.top_index();
    }
    // Selects a file of the file list by its name, as a click on it does.
    void click_file(const std::string& name) {
        ASSERT_GE(file_row(name), 0) << name;
        click(program.file.file_list.screen_rect().col + 1, file_row(name));
    }
    void double_click_file(const std::string& name) {
        ASSERT_GE(file_row(name), 0) << name;
        double_click(program.file.file_list.screen_rect().col + 1, file_row(name));
    }
    // The screen row of a directory list entry that shows this text, or -1.
    int dir_row(const std::u32string& entry) const {
        auto& dirs = program.file.dir_list;
        for (int i = dirs.top_index(); i < dirs.count(); ++i)
            if (dirs.item(i).find(entry) != std::u32string::npos)
                return dirs.screen_rect().row + i - dirs.top_index();
        return -1;
    }

    ScopedCwd cwd;
    RefusingDrives drives;
    screens::Program program;
    std::u32string message;
};

}  // namespace ironmarch::testing
