#include "core/widgets/ControlLocks.h"
#include "core/widgets/LayoutCanvas.h"
#include "core/widgets/LayoutInfo.h"
#include "core/widgets/ShrinkableLayoutInfo.h"

#include "GuiTestApp.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// A dialog 500 high: a content group (0..366) holding an optional box at its bottom (202..366), and a button
// row under the group (370..400).
struct Dialog : GuiAppFirst {
    QWidget window;
    LayoutCanvas* content;
    QWidget* text;
    QWidget* box;
    QWidget* buttons;

    Dialog() {
        ensureGuiApp();
        window.setGeometry(0, 0, 400, 500);
        window.setMinimumHeight(300);
        content = new LayoutCanvas(&window);
        content->setGeometry(0, 0, 400, 366);
        text = new QWidget(content);
        text->setGeometry(0, 0, 400, 202);
        box = new QWidget(content);
        box->setGeometry(0, 202, 400, 164);
        buttons = new QWidget(&window);
        buttons->setGeometry(0, 370, 400, 30);
    }
};

TEST(LayoutInfo, CollapsedBoxStopsAtTheGroupsMinimumAndTheWindowShrinksByTheRest) {
    Dialog d;
    d.box->hide();
    {
        auto root = std::make_shared<LayoutInfo>();
        auto group = std::make_shared<LayoutInfo>(d.content);
        group->SetLayoutMinimumHeight(300);
        group->AppendLayout(std::make_shared<LayoutInfo>(d.text));
        group->AppendLayout(std::make_shared<LayoutInfo>(d.box, -164));
        root->AppendLayout(group);
        root->AppendLayout(std::make_shared<LayoutInfo>(d.buttons));
        root->AdjustWindowToNewLayout(&d.window);
    }
    EXPECT_EQ(d.box->height(), 0);
    EXPECT_TRUE(d.box->isHidden());
    EXPECT_EQ(d.content->height(), 300);
    EXPECT_EQ(d.buttons->y(), 304);
    EXPECT_EQ(d.window.height(), 434);
    EXPECT_EQ(d.window.minimumHeight(), 300); // it was below the height, so it stays
}

TEST(LayoutInfo, ZeroChangesLeaveEverythingAndAMinimumAtTheHeightFollowsTheTotal) {
    Dialog d;
    d.window.setMinimumHeight(500);
    auto root = std::make_shared<LayoutInfo>();
    auto group = std::make_shared<LayoutInfo>(d.content, 999); // a node with children ignores its own
    group->AppendLayout(std::make_shared<LayoutInfo>(d.text));
    root->AppendLayout(group);
    root->AdjustWindowToNewLayout(&d.window);
    EXPECT_EQ(d.content->geometry(), QRect(0, 0, 400, 366));
    EXPECT_EQ(d.window.height(), 500);

    auto grow = std::make_shared<LayoutInfo>();
    grow->AppendLayout(std::make_shared<LayoutInfo>(d.content, 20));
    grow->AppendLayout(std::make_shared<LayoutInfo>(d.buttons));
    grow->AdjustWindowToNewLayout(&d.window);
    EXPECT_EQ(d.content->height(), 386);
    EXPECT_EQ(d.buttons->y(), 390);
    EXPECT_EQ(d.window.height(), 520);
    EXPECT_EQ(d.window.minimumHeight(), 520);
}

TEST(LayoutInfo, ShrinkableChildTakesUpTheChangesOfItsSiblings) {
    Dialog d;
    // The text grows by 10 above the box and a bottom strip in the group shrinks by 4 below it.
    auto* strip = new QWidget(d.content);
    strip->setGeometry(0, 366, 400, 20);
    auto group = std::make_shared<LayoutInfo>(d.content);
    group->AppendLayout(std::make_shared<LayoutInfo>(d.text, 10));
    auto shrinkable = std::make_shared<ShrinkableLayoutInfo>(d.box);
    group->AppendLayout(shrinkable);
    group->AppendLayout(std::make_shared<LayoutInfo>(strip, -4));
    EXPECT_EQ(group->AdjustLayout(0), 0);
    EXPECT_EQ(d.text->height(), 212);
    // Pushed down and shortened by the change above; the strip below keeps its bottom edge and the box
    // grows into the room it gave up.
    EXPECT_EQ(d.box->geometry(), QRect(0, 212, 400, 158));
    EXPECT_EQ(strip->geometry(), QRect(0, 370, 400, 16));
    EXPECT_EQ(d.content->height(), 366);
    EXPECT_EQ(shrinkable->HeightAdjustment(), -10); // reduced for good
}

TEST(LayoutInfo, BottomLocksAreOffDuringTheTreeAndComeBackAfterIt) {
    Dialog d;
    d.window.show(); // size changes reach the locks at once
    ControlLocks::Set(d.content, ControlLocks::Left | ControlLocks::Top | ControlLocks::Bottom);
    {
        auto root = std::make_shared<LayoutInfo>();
        root->AppendLayout(std::make_shared<LayoutInfo>(d.content, -66));
        EXPECT_FALSE(ControlLocks::LockBottom(d.content));
        root->AdjustWindowToNewLayout(&d.window);
        // The remembered height after the pass, minus the total change.
        EXPECT_EQ(d.content->height(), 300 + 66);
        EXPECT_EQ(d.window.height(), 434);
    }
    EXPECT_TRUE(ControlLocks::LockBottom(d.content));
    // With the lock back, the window's next change of size stretches the group again.
    d.window.resize(400, 444);
    EXPECT_EQ(d.content->height(), 376);
}

TEST(LayoutCanvas, ShowsNothingOfItsOwn) {
    ensureGuiApp();
    QWidget window;
    window.resize(40, 40);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(0x11, 0x22, 0x33)));
    auto* group = new LayoutCanvas(&window);
    group->setGeometry(0, 0, 40, 40);
    auto* child = new QWidget(group);
    child->setGeometry(10, 10, 5, 5);
    child->setAutoFillBackground(true);
    child->setPalette(QPalette(Qt::red));
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(shot.pixelColor(12, 12), QColor(Qt::red));
}

} // namespace
