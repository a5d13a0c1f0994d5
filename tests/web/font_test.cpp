#include "web/font.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <set>
#include <string>

#include "fake_page.h"
#include "forms/command_button.h"
#include "forms/drive_list_box.h"
#include "forms/frame.h"
#include "forms/kit.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/viewport.h"
#include "model/cp850.h"
#include "web/web_backend.h"
#include "web/web_drives.h"

namespace ironmarch::web {
namespace {

// Enough entries that the list needs its scroll bar.
class LongList : public forms::ListBox {
  public:
    using ListBox::ListBox;
    int count() const override { return 40; }
    std::u32string item(int i) const override {
        return U"ENTRY" + std::u32string(1, U'0' + i % 10);
    }
};

// Every character the kit's controls put on the page: a focused button between its markers,
// single and double borders, a list with its scroll bar, the drive list with its arrow
// showing the page's folder choice, and the marks at all four edges of a scrolled view.
std::set<char32_t> drawn_by_the_kit() {
    testing::FakePage page;
    page.width = 1300;
    page.height = 1600;
    WebBackend backend{page};
    backend.open(80, 50);
    forms::Kit kit(backend);
    kit.switch_to_80x50();
    forms::Form& form = kit.create_form("Form1", 1, 15);
    form.add<forms::CommandButton>(nullptr, "button", 0, forms::Rect{2, 2, 10, 1})
        .set_caption(U"SAVE");
    form.add<forms::Frame>(nullptr, "frame", 0, forms::Rect{2, 4, 20, 5});
    form.add<forms::Label>(nullptr, "label", 0, forms::Rect{30, 4, 10, 3})
        .set_border(forms::Border::Double);
    form.add<LongList>(nullptr, "list", 0, forms::Rect{2, 12, 20, 8});
    form.add<forms::DriveListBox>(nullptr, "drive", 0, forms::Rect{30, 12, 20, 1})
        .follow(kOpenFolderDir);
    kit.show(form);
    kit.present();
    std::set<char32_t> shown;
    for (const forms::Cell& cell : kit.screen().cells()) shown.insert(cell.ch);
    forms::Viewport view;
    view.resize(40, 20);
    view.scroll_by(10, 10);
    for (const forms::Viewport::Mark& mark : view.marks()) shown.insert(mark.ch);
    return shown;
}

TEST(Font, EveryCharacterTheEditorShowsHasAGlyphOfItsOwn) {
    std::set<char32_t> shown = drawn_by_the_kit();
    // The controls really drew their markers, lines and marks (not a blank screen).
    for (char32_t ch : std::u32string(U"►◄┌┐└┘─│╔╗╚╝═║░▲▼█▶◀…"))
        EXPECT_TRUE(shown.count(ch)) << "not drawn: U+" << std::hex << static_cast<unsigned>(ch);
    // Every byte of a saved game's text, control bytes included, as the PC shows it.
    for (int byte = 0; byte < 256; ++byte)
        shown.insert(model::cp850_to_unicode(static_cast<std::uint8_t>(byte)));
    const std::uint8_t* replacement = glyph_rows(U'\uFFFD');
    for (char32_t ch : shown) {
        EXPECT_TRUE(has_glyph(ch)) << "U+" << std::hex << static_cast<unsigned>(ch);
        EXPECT_NE(std::memcmp(glyph_rows(ch), replacement, kGlyphHeight), 0)
            << "draws as the replacement: U+" << std::hex << static_cast<unsigned>(ch);
    }
}

TEST(Font, TheFocusMarkersPointInward) {
    // A triangle pointing right has its base, and so most of its pixels, in the cell's left
    // half; the marker before a button points right at it, the one after it left.
    auto lit = [](char32_t ch, std::uint8_t half) {
        int n = 0;
        for (int y = 0; y < kGlyphHeight; ++y)
            n += std::popcount(static_cast<unsigned>(glyph_rows(ch)[y] & half));
        return n;
    };
    EXPECT_GT(lit(U'►', 0xF0), 2 * lit(U'►', 0x0F));
    EXPECT_GT(lit(U'◄', 0x0F), 2 * lit(U'◄', 0xF0));
}

}  // namespace
}  // namespace ironmarch::web
