#include "terminal/presenter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "terminal/synchronized_output.h"
#include "terminal/view_scroll.h"

namespace ironmarch::terminal {

Presenter::Presenter(int fd, Capabilities caps) : fd_(fd), caps_(std::move(caps)) {
    // A terminal that can hide its cursor has it hidden by the session's set-up.
    cursor_.visible = caps_.hide_cursor.empty();
}

void Presenter::ask_synchronized() {
    // Written with the first frame, which never waits for the answer.
    out_ += kSyncQuery;
}

void Presenter::on_mode_report(const ModeReport& report) {
    if (report.mode == kSyncMode) synchronized_ = report.value == 1 || report.value == 2;
}

void Presenter::present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor) {
    due_ = Frame{screen, cursor};
}

void Presenter::redraw_all(Size terminal) {
    caps_.cols = terminal.cols;
    caps_.rows = terminal.rows;
    if (!due_) due_ = std::move(shown_);
    shown_.reset();
    cursor_.at.reset();
    cursor_.pen = Look{};  // what follows begins with a reset of the attributes
}

void Presenter::flush() {
    write_out();
    if (!unwritten_.empty()) return;
    std::string bytes = std::move(out_);
    out_.clear();
    if (due_) bytes += write_due();
    unwritten_ = std::move(bytes);
    write_out();
}

std::string Presenter::write_due() {
    const Frame& wanted = *due_;
    // Centred where the terminal is larger than the cells to show.
    written_ = {wanted.cells.cols(), wanted.cells.rows()};
    const forms::CursorPos origin{std::max(0, (caps_.cols - written_.cols) / 2),
                                  std::max(0, (caps_.rows - written_.rows) / 2)};
    // A frame at another place than the last is written whole.
    if (origin != origin_) shown_.reset();
    origin_ = origin;
    // A view that moved up or down: the terminal scrolls, the frame writes the rest.
    std::string scroll;
    if (shown_) scroll = scroll_to_match(shown_->cells, wanted.cells, origin_, caps_, cursor_);
    const ScreenUpdate frame = write_frame(shown_ ? &shown_->cells : nullptr, wanted.cells, origin_,
                                           wanted.cursor, caps_, cursor_);
    std::string bytes;
    if (!frame.bytes.empty() || !scroll.empty()) {
        if (synchronized_) bytes += kSyncBegin;
        bytes += scroll;
        bytes += frame.bytes;
        if (synchronized_) bytes += kSyncEnd;
    }
    cursor_ = frame.after;
    shown_ = std::move(due_);
    due_.reset();
    return bytes;
}

void Presenter::write_out() {
    while (!unwritten_.empty()) {
        const ssize_t n = write(fd_, unwritten_.data(), unwritten_.size());
        if (n > 0) {
            unwritten_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Full for now (the rest goes when poll says there is room), or gone.
            if (!(n < 0 && errno == EAGAIN)) {
                gone_ = true;
                unwritten_.clear();
            }
            return;
        }
    }
}

std::string Presenter::take_unwritten() {
    std::string bytes = std::move(unwritten_);
    unwritten_.clear();
    return bytes;
}

std::optional<forms::MouseEvent> Presenter::on_screen(forms::MouseEvent event) const {
    event.col -= origin_.col;
    event.row -= origin_.row;
    if (event.col < 0 || event.col >= written_.cols || event.row < 0 || event.row >= written_.rows)
        return std::nullopt;
    return event;
}

}  // namespace ironmarch::terminal
