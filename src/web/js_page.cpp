/*
 * Joins the program to the page's script in two layers: functions whose bodies are JavaScript, and
 * C++ wrappers that reduce their arguments to numbers and pointers. Strings cross as addresses of
 * zero-terminated UTF-8 and the image as the address of its first byte. The calls declared
 * asynchronous suspend the program until their promise settles, so their callers read like
 * ordinary blocking code while the browser goes on handling events.
 */
#include "web/js_page.h"

#include <emscripten.h>

#include <cstdlib>

// The page's script keeps its state in the global imPage (page.js); these calls are the only
// way the program reaches it.

// The next input as six numbers (kind, x, y, right, modifiers, time) and its text, which the
// caller frees; -1 when there is none.
EM_JS(int, im_take_input, (double* numbers, char** text), {
    const input = imPage.inputs.shift();
    if (!input) return -1;
    for (let k = 0; k < 6; ++k) HEAPF64[(numbers >> 3) + k] = input[k];
    const size = lengthBytesUTF8(input[6]) + 1;
    const at = _malloc(size);
    stringToUTF8(input[6], at, size);
    HEAPU32[text >> 2] = at;
    return 1;
});

// The program is suspended during the wait, which lets the browser run the handlers that bring new
// input.
EM_ASYNC_JS(void, im_wait_for_input, (int timeout_ms), { await imPage.wait(timeout_ms); });

EM_JS(double, im_now, (), { return performance.now(); });
EM_JS(double, im_area_width, (), { return imPage.areaWidth(); });
EM_JS(double, im_area_height, (), { return imPage.areaHeight(); });

EM_JS(void, im_set_canvas, (int width, int height, double scale, int whole),
      { imPage.setCanvas(width, height, scale, whole); });

// The script gets an address in the program's memory, with the size of the whole image to find a
// row by and the changed rectangle last.
EM_JS(void, im_show,
      (const unsigned char* pixels, int width, int height, int x, int y, int w, int h),
      { imPage.show(pixels, width, height, x, y, w, h); });

EM_JS(void, im_beep, (), { imPage.beep(); });
EM_JS(void, im_set_unsaved, (int unsaved), { imPage.unsaved = !!unsaved; });

// The path becomes a JavaScript string before the wait begins, so the script does not depend on
// the caller's buffer afterwards.
EM_ASYNC_JS(int, im_hand_saved_file, (const char* path),
            { return await imPage.saved(UTF8ToString(path)); });

EM_ASYNC_JS(void, im_refresh, (const char* path), { await imPage.refresh(UTF8ToString(path)); });

EM_JS(int, im_can_open_folders, (), { return window.showDirectoryPicker ? 1 : 0; });
EM_ASYNC_JS(void, im_open_folder, (const char* back_to),
            { await imPage.pickFolder(UTF8ToString(back_to)); });

EM_JS(void, im_ended, (int status), { imPage.ended(status); });

namespace ironmarch::web {

std::optional<PageInput> JsPage::take_input() {
    double numbers[6] = {};
    char* text = nullptr;
    if (im_take_input(numbers, &text) < 0) return std::nullopt;
    PageInput input;
    // The page sends the kind as a number, which must match the order of PageInput::Kind: 0 is
    // Key, 5 is Resize, 7 is Show. Reordering the enumeration changes what the page's numbers
    // mean.
    input.kind = static_cast<PageInput::Kind>(static_cast<int>(numbers[0]));
    input.x = numbers[1];
    input.y = numbers[2];
    input.right = numbers[3] != 0;
    input.modifiers = static_cast<unsigned>(numbers[4]);
    input.time_ms = numbers[5];
    // The assignment copies the text up to its first zero byte, so the buffer allocated by the
    // script can be freed at once.
    input.text = text;
    std::free(text);
    return input;
}

void JsPage::wait_for_input(int timeout_ms) {
    im_wait_for_input(timeout_ms);
}
double JsPage::now_ms() {
    return im_now();
}
double JsPage::area_width() {
    return im_area_width();
}
double JsPage::area_height() {
    return im_area_height();
}

void JsPage::set_canvas(const Layout& layout, const Raster& raster) {
    im_set_canvas(raster.width(), raster.height(), layout.scale, layout.whole() ? 1 : 0);
}

void JsPage::show(const Raster& raster, const PixelRect& changed) {
    im_show(raster.pixels().data(), raster.width(), raster.height(), changed.x, changed.y,
            changed.width, changed.height);
}

void JsPage::beep() {
    im_beep();
}
void JsPage::set_unsaved(bool unsaved) {
    im_set_unsaved(unsaved ? 1 : 0);
}

bool hand_saved_file(const std::string& path) {
    return im_hand_saved_file(path.c_str()) != 0;
}
void refresh_file(const std::string& path) {
    im_refresh(path.c_str());
}
bool can_open_folders() {
    return im_can_open_folders() != 0;
}
void open_folder(const std::string& back_to) {
    im_open_folder(back_to.c_str());
}
void tell_ended(int status) {
    im_ended(status);
}

}  // namespace ironmarch::web
