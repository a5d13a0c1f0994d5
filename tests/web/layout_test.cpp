#include "web/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace ironmarch::web {
namespace {

struct LayoutCase {
    double width, height;
    Layout expected;
};

TEST(Layout, WholeScalesThenFractionsThenTheView) {
    const std::vector<LayoutCase> cases = {
        {640, 800, {1, 80, 50}},
        {1280, 860, {1, 80, 50}},      // 1.075 fits: the whole scale below it
        {1300, 1600, {2, 80, 50}},     // exactly 2 high
        {1920, 2500, {3, 80, 50}},     // width allows 3, height 3.125
        {4000, 1700, {2, 80, 50}},     // the height decides
        {600, 800, {0.9375, 80, 50}},  // a fraction where 1 does not fit
        {480, 600, {0.75, 80, 50}},    // the least scale, still whole
        {479, 600, {0.75, 79, 50}},    // a column less: the view
        {360, 640, {0.75, 60, 50}},    // a phone upright
        {640, 360, {0.75, 80, 30}},    // and on its side
        {100, 50, {0.75, 40, 12}},     // never below the kit's least display
        {0, 0, {0.75, 40, 12}},
    };
    for (const auto& c : cases) {
        const Layout got = layout_for(c.width, c.height);
        EXPECT_DOUBLE_EQ(got.scale, c.expected.scale) << c.width << " x " << c.height;
        EXPECT_EQ(got.cols, c.expected.cols) << c.width << " x " << c.height;
        EXPECT_EQ(got.rows, c.expected.rows) << c.width << " x " << c.height;
    }
}

TEST(Layout, TheScreenAlwaysFitsWhereItCan) {
    for (double width = 200; width < 3000; width += 37) {
        for (double height = 200; height < 3000; height += 41) {
            const Layout got = layout_for(width, height);
            // Where even the least display of the least cells does not fit, the page scrolls.
            if (width >= 40 * 8 * kLeastScale && height >= 12 * 16 * kLeastScale) {
                EXPECT_LE(got.css_width(), width + 1e-9) << width << " x " << height;
                EXPECT_LE(got.css_height(), height + 1e-9) << width << " x " << height;
            }
            EXPECT_GE(got.scale, kLeastScale);
            if (got.scale >= 1) {
                EXPECT_TRUE(got.whole()) << width << " x " << height;
            }
        }
    }
}

}  // namespace
}  // namespace ironmarch::web
