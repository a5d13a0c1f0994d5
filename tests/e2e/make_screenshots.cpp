// make_screenshots EDITOR OUTPUT_DIR WORK_DIR: runs the editor in the pseudo-terminal on the demo
// saved games (written into WORK_DIR) and writes the file screen, the editor screen with the
// demo team and the explain screen as SVG pictures into OUTPUT_DIR. scripts/screenshots runs it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo_saves.h"
#include "editor_session.h"
#include "savegen.h"
#include "screenshot.h"
#include "utf8.h"

namespace {

using namespace ironmarch;
using namespace ironmarch::e2e;
namespace fs = std::filesystem;

bool save_picture(const PtyTerminal& t, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << render_svg(grab_cells(t));
    out.close();
    if (!out) return false;
    std::printf("%s\n", path.c_str());
    return true;
}

int fail(const char* what, const PtyTerminal& t) {
    std::fprintf(stderr, "make_screenshots: %s\n%s", what, t.screen_dump().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_screenshots EDITOR OUTPUT_DIR WORK_DIR\n");
        return 2;
    }
    const fs::path out = argv[2], work = argv[3];
    fs::create_directories(out);
    fs::create_directories(work);
    for (const auto& save : savegen::demo_saves())
        if (!savegen::write_file(work / save.file_name, save.bytes)) return 1;

    PtyTerminal t;
    StartOptions options;
    options.working_directory = work;
    // 24-bit colour: the pictures show the PC's own colours, as a terminal that takes them.
    options.env = {{"COLORTERM", "truecolor"}};
    t.start({argv[1]}, options);
    if (!t.wait_until([&] { return file_screen_ready(t); })) return fail("no file screen", t);
    if (!save_picture(t, out / "file-screen.svg")) return 1;

    const savegen::DemoSave demo = savegen::demo_save();
    const auto row = file_list_row(t, from_utf8(demo.file_name));
    if (!row) return fail("DEMO.SAV is not listed", t);
    t.double_click(2, *row);
    if (!t.wait_until([&] { return day_line_shown(t, demo.bytes); }))
        return fail("no editor screen", t);
    if (!save_picture(t, out / "editor-screen.svg")) return 1;

    t.click(editor_screen::kExplainCol + 5, editor_screen::kBottomRow);
    if (!t.wait_for_text("38er - Gun 38")) return fail("no explain screen", t);
    if (!save_picture(t, out / "explain-screen.svg")) return 1;
    return 0;
}
