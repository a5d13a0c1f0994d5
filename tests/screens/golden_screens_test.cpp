// The three screens as text pictures, compared with the golden files in tests/screens/golden:
// each screen row as its characters, then a row of colour letters, one per cell, that the
// file's key names. A change of layout or colour shows in review as a change of the picture.
//
// IRONMARCH_WRITE_GOLDEN=1 writes the files from the screens instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "demo_saves.h"
#include "savegen.h"
#include "screen_harness.h"
#include "text/utf8.h"

namespace ironmarch::screens {
namespace {

using testing::ScreenHarness;
using testing::TempTree;

const char* const kColourNames[16] = {"black",     "blue",          "green",       "cyan",
                                      "red",       "magenta",       "brown",       "light grey",
                                      "dark grey", "light blue",    "light green", "light cyan",
                                      "light red", "light magenta", "yellow",      "white"};

// The letters of the colour rows, in the order the colours first appear on the screen.
const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The picture of a screen: a line naming what it shows, the key of the colour letters, then
// each row's characters and its colours. mask: text to show as "X"s of the same length.
std::string picture(const forms::CellBuffer& screen, const std::string& title,
                    const std::u32string& mask) {
    std::map<std::uint8_t, char> letters;
    std::string key;
    std::string rows;
    for (int row = 0; row < screen.rows(); ++row) {
        std::u32string chars = screen.row_text(row);
        if (!mask.empty())
            for (auto at = chars.find(mask); at != std::u32string::npos; at = chars.find(mask))
                chars.replace(at, mask.size(), std::u32string(mask.size(), U'X'));
        std::string colours;
        for (int col = 0; col < screen.cols(); ++col) {
            const std::uint8_t attr = screen.at(col, row).attr;
            auto [it, added] = letters.try_emplace(attr, kLetters.at(letters.size()));
            if (added)
                key += std::string("# ") + it->second + ": " + kColourNames[attr & 15] + " on " +
                       kColourNames[attr >> 4] + "\n";
            colours += it->second;
        }
        rows += text::encode_utf8(chars) + "\n" + colours + "\n";
    }
    return "# " + title + "\n" + key + rows;
}

std::string golden_path(const std::string& name) {
    return std::string(IRONMARCH_GOLDEN_DIR) + "/" + name + ".txt";
}

void compare_with_golden(const std::string& name, const std::string& shown) {
    const std::string path = golden_path(name);
    if (const char* write = std::getenv("IRONMARCH_WRITE_GOLDEN"); write && *write == '1') {
        std::ofstream(path, std::ios::binary) << shown;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path << " (IRONMARCH_WRITE_GOLDEN=1 writes it)";
    std::stringstream golden;
    golden << in.rdbuf();
    // Row by row, so that a failure names the first row that differs.
    std::istringstream want(golden.str()), got(shown);
    std::string w, g;
    for (int line = 1; std::getline(want, w); ++line) {
        ASSERT_TRUE(std::getline(got, g)) << name << ": the screen ends before line " << line;
        ASSERT_EQ(g, w) << name << ", line " << line;
    }
    EXPECT_FALSE(std::getline(got, g)) << name << ": the screen goes on after the golden file";
}

// The demo saved games in a folder made under /tmp whatever TMPDIR says, so that the
// directory list shows the same levels everywhere; only the folder's random name is masked.
struct GoldenScreensTest : ::testing::Test {
    // TMPDIR as /tmp while the tree is made.
    struct TmpDirAtTmp {
        TmpDirAtTmp() {
            if (const char* was = std::getenv("TMPDIR")) before = was;
            ::setenv("TMPDIR", "/tmp", 1);
        }
        bool restore() {
            if (before)
                ::setenv("TMPDIR", before->c_str(), 1);
            else
                ::unsetenv("TMPDIR");
            return true;
        }
        std::optional<std::string> before;
    };
    static bool write_saves(const TempTree& tree) {
        bool written = true;
        for (const auto& save : savegen::demo_saves())
            written = savegen::write_file(tree.dir("start") + "/" + save.file_name, save.bytes) &&
                      written;
        return written;
    }
    std::u32string tree_name() const {
        const std::string name = tree.root().filename().string();
        return {name.begin(), name.end()};
    }
    std::string shown(const std::string& title) const {
        return picture(s.backend.last, title, tree_name());
    }

    TmpDirAtTmp tmp_dir;
    TempTree tree;
    bool tmp_dir_restored = tmp_dir.restore();
    std::string mounts = tree.file("mounts", "/dev/sda1 / ext4 rw 0 0\n");
    bool saves_written = write_saves(tree);
    ScreenHarness s{tree, mounts};
};

TEST_F(GoldenScreensTest, TheThreeScreensLookAsTheirGoldenPictures) {
    ASSERT_TRUE(saves_written);
    compare_with_golden(
        "file-screen",
        shown("The file screen at start-up in /tmp/ironmarch-XXXXXX/start, a folder of the demo "
              "saved games (the folder's random name shown as X)"));
    s.double_click_file("DEMO.SAV");
    compare_with_golden("editor-screen", shown("The editor screen with DEMO.SAV loaded"));
    const auto& explain = *s.program.editor.explain_field;
    s.click(explain.screen_rect().col + 5, explain.screen_rect().row);
    compare_with_golden("explain-screen", shown("The explain screen, from EXPLAIN"));
}

}  // namespace
}  // namespace ironmarch::screens
