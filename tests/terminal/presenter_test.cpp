// The presenter's frames on a terminal that takes every byte: what a flush writes after a
// present, after the terminal may show anything, in synchronized output, and where mouse
// reports land on a centred screen.
#include "terminal/presenter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "terminal/synchronized_output.h"

namespace ironmarch::terminal {
namespace {

using forms::CellBuffer;
using forms::MouseAction;
using forms::MouseEvent;

// A pipe in place of the terminal: the presenter writes into one end, the test reads back.
struct Wire {
    Wire() {
        if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) fds[0] = fds[1] = -1;
    }
    ~Wire() {
        close(fds[0]);
        close(fds[1]);
    }
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;
    std::string take() {
        std::string out;
        char buffer[1 << 16];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
    int fds[2] = {-1, -1};
};

Capabilities terminal_of(int cols, int rows) {
    Capabilities c;
    c.cols = cols;
    c.rows = rows;
    return c;
}

CellBuffer screen_with(char32_t ch) {
    CellBuffer b;
    b.fill({0, 0, b.cols(), b.rows()}, U' ', 0x1F);
    b.put(5, 2, ch, 0x4E);
    return b;
}

// The cursor state of a terminal that shows nobody knows what: where the presenter starts
// afresh, with its cursor hidden by the session.
const CursorState kAfresh{std::nullopt, false, {}};

TEST(PresenterTest, AFlushWritesTheFrameDueAndAfterARedrawTheScreenWhole) {
    Wire wire;
    ASSERT_GE(wire.fds[1], 0);
    const Capabilities caps = terminal_of(80, 50);
    Presenter presenter(wire.fds[1], caps);
    presenter.send("set-up");
    presenter.flush();
    EXPECT_EQ(wire.take(), "set-up") << "nothing presented yet: only the bytes sent";

    const CellBuffer a = screen_with(U'A');
    presenter.present(a, std::nullopt);
    presenter.flush();
    const ScreenUpdate whole = write_frame(nullptr, a, {0, 0}, std::nullopt, caps, kAfresh);
    EXPECT_EQ(wire.take(), whole.bytes);
    presenter.flush();
    presenter.present(a, std::nullopt);
    presenter.flush();
    EXPECT_EQ(wire.take(), "") << "nothing due, then the screen shown again";

    const CellBuffer b = screen_with(U'B');
    presenter.present(b, forms::CursorPos{3, 4});
    presenter.flush();
    const ScreenUpdate changed =
        write_frame(&a, b, {0, 0}, forms::CursorPos{3, 4}, caps, whole.after);
    EXPECT_EQ(wire.take(), changed.bytes);

    // The screen shown last, with its cursor, written whole again without a new present: the
    // cursor's place and the attributes are unknown now, its visibility is not.
    presenter.redraw_all({80, 50});
    presenter.flush();
    const CursorState unknown{std::nullopt, changed.after.visible, {}};
    const ScreenUpdate again =
        write_frame(nullptr, b, {0, 0}, forms::CursorPos{3, 4}, caps, unknown);
    EXPECT_EQ(wire.take(), again.bytes);

    // A screen presented and not yet written stays the one to write.
    const CellBuffer c = screen_with(U'C');
    presenter.present(c, std::nullopt);
    presenter.redraw_all({80, 50});
    presenter.flush();
    const CursorState reset{std::nullopt, again.after.visible, {}};
    EXPECT_EQ(wire.take(), write_frame(nullptr, c, {0, 0}, std::nullopt, caps, reset).bytes);
}

TEST(PresenterTest, FramesAreSynchronizedOnlyWhileTheTerminalSaysItHasTheMode) {
    Wire wire;
    ASSERT_GE(wire.fds[1], 0);
    Presenter presenter(wire.fds[1], terminal_of(80, 50));
    presenter.ask_synchronized();
    presenter.present(screen_with(U'A'), std::nullopt);
    presenter.flush();
    std::string first = wire.take();
    EXPECT_TRUE(first.starts_with(kSyncQuery)) << "the question goes out ahead of the frame";
    EXPECT_EQ(first.find(kSyncBegin), std::string::npos) << "no answer yet";

    presenter.on_mode_report({kSyncMode, 2});
    presenter.present(screen_with(U'B'), std::nullopt);
    presenter.flush();
    const std::string wrapped = wire.take();
    EXPECT_TRUE(wrapped.starts_with(kSyncBegin) && wrapped.ends_with(kSyncEnd)) << wrapped;
    presenter.present(screen_with(U'B'), std::nullopt);
    presenter.flush();
    EXPECT_EQ(wire.take(), "") << "a frame without bytes is not wrapped";

    presenter.on_mode_report({1000, 0});  // another mode's answer changes nothing
    presenter.present(screen_with(U'A'), std::nullopt);
    presenter.flush();
    EXPECT_TRUE(wire.take().starts_with(kSyncBegin));

    presenter.on_mode_report({kSyncMode, 0});
    presenter.present(screen_with(U'B'), std::nullopt);
    presenter.flush();
    EXPECT_EQ(wire.take().find(kSyncBegin), std::string::npos);
}

TEST(PresenterTest, MouseReportsLandInTheCellsOfTheFrameWrittenLast) {
    Wire wire;
    ASSERT_GE(wire.fds[1], 0);
    Presenter presenter(wire.fds[1], terminal_of(100, 60));
    const auto at = [&](int col, int row) {
        return presenter.on_screen(MouseEvent{MouseAction::Press, col, row});
    };
    // Before any frame: the screen at the terminal's top left.
    EXPECT_EQ(at(79, 49), (MouseEvent{MouseAction::Press, 79, 49}));
    EXPECT_EQ(at(80, 0), std::nullopt);

    presenter.present(screen_with(U'A'), std::nullopt);
    presenter.flush();
    // Centred: the 80 x 50 screen from column 10 and row 5 of the 100 x 60 terminal.
    const struct {
        int col, row;
        std::optional<forms::CursorPos> cell;
    } cases[] = {
        {10, 5, forms::CursorPos{0, 0}},
        {89, 54, forms::CursorPos{79, 49}},
        {9, 5, std::nullopt},
        {10, 4, std::nullopt},
        {90, 54, std::nullopt},
        {89, 55, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<MouseEvent> got = at(c.col, c.row);
        ASSERT_EQ(got.has_value(), c.cell.has_value()) << c.col << "," << c.row;
        if (got) {
            EXPECT_EQ((forms::CursorPos{got->col, got->row}), *c.cell) << c.col << "," << c.row;
        }
    }

    // A screen presented at another size counts once it is written.
    presenter.present(CellBuffer(40, 12), std::nullopt);
    EXPECT_NE(at(10, 5), std::nullopt) << "not written yet";
    presenter.flush();
    EXPECT_EQ(at(30, 24), (MouseEvent{MouseAction::Press, 0, 0}));
    EXPECT_EQ(at(70, 24), std::nullopt);
}

}  // namespace
}  // namespace ironmarch::terminal
