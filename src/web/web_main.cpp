// Ironmarch Editor in a web browser: the demo saved games and the places for the user's own
// files in the browser's in-memory file system, then the kit, start-up and the event loop,
// as in the terminal.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "demo_saves.h"
#include "forms/kit.h"
#include "places/drives.h"
#include "screens/program.h"
#include "text/utf8.h"
#include "web/js_page.h"
#include "web/places.h"
#include "web/web_backend.h"
#include "web/web_drives.h"
#include "web/web_file_calls.h"

namespace {

using namespace ironmarch;

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The drives: the demo saved games, the files the user opened, the folders the user opened.
void make_places(bool folders) {
    for (const char* dir : {web::kDemoDir, web::kFilesDir, web::kFolderDir}) ::mkdir(dir, 0755);
    if (folders) ::mkdir(web::kOpenFolderDir, 0755);
    for (const auto& save : savegen::demo_saves())
        write_file(std::string(web::kDemoDir) + "/" + save.file_name, save.bytes);
    const std::string table = web::mount_table(folders);
    write_file(web::kMountTable, {table.begin(), table.end()});
    // The in-memory file system's own directories that hold nothing of the user's.
    ::rmdir("/home/web_user");
    ::rmdir("/home");
    ::rmdir("/tmp");
    ::chdir(web::kDemoDir);
}

forms::Kit* the_kit = nullptr;

}  // namespace

// The whole screen as text, a line a row: for tests and tools that read the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* im_screen_text() {
    static std::string text;
    text.clear();
    if (!the_kit) return "";
    const forms::CellBuffer& screen = the_kit->screen();
    for (int row = 0; row < screen.rows(); ++row)
        text += text::encode_utf8(screen.row_text(row)) + "\n";
    return text.c_str();
}

int main() {
    const bool folders = web::can_open_folders();
    make_places(folders);
    // Static: the event loop pauses and resumes inside them, and the page keeps them alive.
    static web::JsPage page;
    static web::WebBackend backend(page);
    static web::WebDrives drives(
        web::kMountTable, folders ? web::open_folder : std::function<void(const std::string&)>{});
    static web::WebFileCalls calls(web::hand_saved_file, web::refresh_file);
    static forms::Kit kit(backend);
    the_kit = &kit;
    static screens::Program program(kit, drives, calls);
    backend.unsaved = [] { return program.editor.unsaved(); };
    backend.show_directory = [](const std::string& path) { web::show_directory(program, path); };
    program.start();
    const int status = kit.run();
    web::tell_ended(status);
    return status;
}
