/*
 * Checks DisclosurePlan::Make and AvailableBottom. Make turns an opening or closing of the panel
 * above the map area into ResizeEntry steps; each step gives the map area's new top and height and
 * the window's new height. AvailableBottom picks the screen bottom the window may grow to. Each
 * case starts from openingWithRoom and changes one input, so its expected numbers differ from the
 * opening plan only where that input matters.
 */
#include "window/DisclosurePlan.h"

#include <gtest/gtest.h>

namespace {

// A 800 x 500 window whose content starts at (100, 50) on a 1280 x 1000 screen: room below it.
DisclosurePlan::Input openingWithRoom() {
    DisclosurePlan::Input input;
    input.mapAreaTop = 96;
    input.mapAreaHeight = 405;
    input.targetTop = 96 + 225;
    input.windowContent = QRect(100, 50, 800, 500);
    input.availableAreas = {QRect(0, 0, 1280, 1000)};
    return input;
}

// Keeps only each step's newTop, so a whole easing can be compared as one list.
std::vector<int32_t> tops(const std::vector<ResizeEntry>& plan) {
    std::vector<int32_t> values;
    for (const ResizeEntry& entry : plan) {
        values.push_back(entry.newTop);
    }
    return values;
}

} // namespace

TEST(DisclosurePlan, OpeningWithRoomGrowsTheWindowAlongTheEasing) {
    const std::vector<ResizeEntry> plan = DisclosurePlan::Make(openingWithRoom());
    // The ten tops are 96 plus the eased offsets 9, 22, 45 and so on up to 225, and the last lands
    // exactly on targetTop.
    EXPECT_EQ(tops(plan), (std::vector<int32_t>{105, 118, 141, 163, 208, 253, 276, 298, 312, 321}));
    std::vector<int32_t> heights;
    for (const ResizeEntry& entry : plan) {
        heights.push_back(entry.newWindowHeight);
        EXPECT_EQ(entry.newHeight, 405);
    }
    // Each window height is 500 plus the same offset as the top. The map area therefore moves down
    // while its height stays 405.
    EXPECT_EQ(heights, (std::vector<int32_t>{509, 522, 545, 567, 612, 657, 680, 702, 716, 725}));
}

TEST(DisclosurePlan, ClosingTruncatesEachSumNotTheProduct) {
    DisclosurePlan::Input input = openingWithRoom();
    input.mapAreaTop = 321;
    input.targetTop = 96;
    input.windowContent = QRect(100, 50, 800, 725);
    // The tops fall back by the same eased distances, but truncation makes them lopsided. The
    // second step lies 23 px below 321, while the opening's second lay 22 px above 96, because
    // each top is truncated after the offset is added.
    EXPECT_EQ(tops(DisclosurePlan::Make(input)),
              (std::vector<int32_t>{312, 298, 276, 253, 208, 163, 141, 118, 105, 96}));
}

TEST(DisclosurePlan, MaximizedWindowTakesOneStepAndKeepsItsHeight) {
    DisclosurePlan::Input input = openingWithRoom();
    input.maximized = true;
    const std::vector<ResizeEntry> plan = DisclosurePlan::Make(input);
    ASSERT_EQ(plan.size(), 1u);
    // The fields in order are newHeight, newTop and newWindowHeight. The map area jumps to 321 and
    // gives up all 225 px of height, while the window stays at 500.
    EXPECT_EQ(plan[0], (ResizeEntry{405 - 225, 321, 500}));
}

TEST(DisclosurePlan, WindowNearTheScreenBottomStopsThereAndTheMapAreaGivesUpTheRest) {
    DisclosurePlan::Input input = openingWithRoom();
    input.bottomBorder = 4;
    input.availableAreas = {QRect(0, 0, 1280, 50 + 500 + 4 + 100)}; // frame bottom 100 px above it
    const std::vector<ResizeEntry> plan = DisclosurePlan::Make(input);
    // The content bottom of 550 plus a border of 4 leaves 100 px to the available bottom of 654.
    // The last step therefore grows the window only to 600 and takes the other 125 px from the map
    // area's height.
    EXPECT_EQ(plan.back(), (ResizeEntry{405 - 125, 321, 600}));
    EXPECT_EQ(plan[4], (ResizeEntry{405 - 12, 208, 600})); // 112 planned, 100 allowed
    // A planned growth of 67 px still fits, so the map area keeps its full 405.
    EXPECT_EQ(plan[3], (ResizeEntry{405, 163, 567}));
}

TEST(DisclosurePlan, WindowThatNoScreenHoldsKeepsItsHeight) {
    DisclosurePlan::Input input = openingWithRoom();
    input.windowContent = QRect(1000, 50, 800, 500); // across the screen's right edge
    const std::vector<ResizeEntry> plan = DisclosurePlan::Make(input);
    ASSERT_EQ(plan.size(), 10u);
    // Content spanning x 1000 to 1800 fits on no screen. Every step keeps the window at 500 and
    // shrinks the map area by that step's offset instead.
    EXPECT_EQ(plan[0], (ResizeEntry{405 - 9, 105, 500}));
    EXPECT_EQ(plan[9], (ResizeEntry{405 - 225, 321, 500}));
}

TEST(DisclosurePlan, FirstScreenHoldingTheWholeContentGivesTheBottom) {
    const std::vector<QRect> screens = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 900)};
    // The content lies wholly within the second screen, and the result 900 is that screen's top
    // plus its height.
    EXPECT_EQ(DisclosurePlan::AvailableBottom(QRect(1100, 10, 800, 500), screens), 900);
    // A content rectangle equal to the screen still counts as held by it.
    EXPECT_EQ(DisclosurePlan::AvailableBottom(QRect(0, 0, 1000, 800), screens), 800); // edges touch
    // Content spanning both screens is held by neither, and the result is 0.
    EXPECT_EQ(DisclosurePlan::AvailableBottom(QRect(900, 10, 200, 500), screens), 0);
}
