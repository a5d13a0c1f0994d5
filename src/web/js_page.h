// The page's script as the backend's Page, and the page's side of saving and ending.
#pragma once

#include <string>

#include "web/page.h"

namespace ironmarch::web {

class JsPage : public Page {
  public:
    std::optional<PageInput> take_input() override;
    void wait_for_input(int timeout_ms) override;
    double now_ms() override;
    double area_width() override;
    double area_height() override;
    void set_canvas(const Layout& layout, const Raster& raster) override;
    void show(const Raster& raster, const PixelRect& changed) override;
    void beep() override;
    void set_unsaved(bool unsaved) override;
};

// Hands a file that a save wrote to the page: a download of it, or a write into the folder
// it was opened from. Returns when the page is done; false when the folder refused it.
bool hand_saved_file(const std::string& path);

// Brings the page's copy of a file of an opened folder up to what the folder holds now.
void refresh_file(const std::string& path);

// Whether the browser can open folders.
bool can_open_folders();
// Asks the user for a folder and has the page show it, or back_to when the user chose none.
void open_folder(const std::string& back_to);

// Tells the page that the program ended with the status.
void tell_ended(int status);

}  // namespace ironmarch::web
