// The browser's backend: the page's input as the kit's events, the kit's cells as pixels on
// the page's canvas.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "forms/backend.h"
#include "web/layout.h"
#include "web/page.h"
#include "web/raster.h"

namespace ironmarch::web {

class WebBackend : public forms::Backend {
  public:
    explicit WebBackend(Page& page) : page_(page) {}

    // Lays the canvas out for the page's area. The page is never too small: below the kit's
    // least display the canvas keeps that size and the page scrolls.
    void open(int cols, int rows) override;
    std::optional<forms::TimedEvent> next_event(int timeout_ms) override;
    void present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor) override;
    int cols() const override { return layout_.cols; }
    int rows() const override { return layout_.rows; }
    void beep() override { page_.beep(); }

    const Layout& layout() const { return layout_; }
    const Raster& raster() const { return raster_; }

    // Asked before each wait: whether the team holds edits not saved, for the page to ask
    // before it is left.
    std::function<bool()> unsaved;
    // Shows a directory on the file screen: where files the user opened or a folder went.
    std::function<void(const std::string&)> show_directory;

  private:
    // The kit's event for an input; nothing for one that is handled here or has no use.
    std::optional<forms::TimedEvent> event_for(const PageInput& input);
    std::optional<forms::Event> resized(double width, double height);
    forms::MouseEvent mouse_at(const PageInput& input, forms::MouseAction action) const;

    Page& page_;
    Layout layout_;
    Raster raster_;
    std::optional<bool> unsaved_told_;
};

}  // namespace ironmarch::web
