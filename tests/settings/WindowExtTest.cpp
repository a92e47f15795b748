#include "core/widgets/WindowExt.h"
#include "support/ModalFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_settings";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
}

void expectBorders(const QWidget* widget, int top, int right, int bottom) {
    EXPECT_EQ(WindowExt::TopBorder(widget), top);
    EXPECT_EQ(WindowExt::RightBorder(widget), right);
    EXPECT_EQ(WindowExt::BottomBorder(widget), bottom);
}

} // namespace

TEST(WindowExt, BordersComeFromTheWindowSystemsFrame) {
    ensureApplication();

    QWidget window;
    window.resize(200, 100);
    QWidget child(&window);
    expectBorders(&window, 0, 0, 0); // no frame before the window is shown
    window.show();
    const QMargins frame = window.windowHandle()->frameMargins();
    expectBorders(&window, frame.top(), frame.right(), frame.bottom());
    expectBorders(&child, 0, 0, 0);
    expectBorders(nullptr, 0, 0, 0);
}

// A window taller than the screen's available area (an 800 x 500 content and its menu bar on a 1600 x 1000
// screen at twice the scale) is moved and shrunk into the area that holds its centre, never below its minimum
// size.
TEST(WindowExt, FitIntoAreaMovesAndShrinksAWindowIntoItsScreen) {
    ensureApplication();
    const std::vector<QRect> areas{QRect(-1000, 0, 1000, 1000), QRect(0, 20, 800, 480)};
    struct Case {
        QRect before;
        QSize minimum;
        QRect after;
    };
    const Case cases[] = {
        {QRect(100, 40, 800, 519), QSize(600, 400), QRect(0, 20, 800, 480)},     // too tall and too wide
        {QRect(300, 300, 400, 300), QSize(100, 100), QRect(300, 200, 400, 300)}, // moved up, not shrunk
        {QRect(10, 30, 300, 200), QSize(100, 100), QRect(10, 30, 300, 200)},     // fits: left alone
        {QRect(0, 20, 800, 519), QSize(600, 500), QRect(0, 20, 800, 500)},       // kept at its minimum
    };
    for (const Case& c : cases) {
        QWidget window(nullptr, Qt::FramelessWindowHint); // the frame is the window: the cases read plainly
        window.setMinimumSize(c.minimum);
        window.setGeometry(c.before);
        window.show();
        WindowExt::FitIntoArea(&window, areas);
        EXPECT_EQ(window.frameGeometry(), c.after) << c.before.x() << "," << c.before.y();
    }
    // With a frame, the frame is what fits.
    QWidget framed;
    framed.setGeometry(100, 40, 800, 519);
    framed.show();
    WindowExt::FitIntoArea(&framed, areas);
    EXPECT_TRUE(areas[1].contains(framed.frameGeometry()));
    EXPECT_EQ(framed.frameGeometry().bottom(), areas[1].bottom());

    QWidget maximized;
    maximized.setGeometry(100, 40, 800, 519);
    maximized.showMaximized();
    const QRect whole = maximized.geometry();
    WindowExt::FitIntoArea(&maximized, areas);
    EXPECT_EQ(maximized.geometry(), whole);
}

TEST(WindowExt, AModalWindowHasNoMinimiseOrMaximiseButtonAndAFixedSize) {
    ensureApplication();
    QWidget parent;
    for (const bool closeButton : {false, true}) {
        QWidget window(&parent);
        window.resize(320, 240);
        WindowExt::MakeModalWindow(&window, closeButton);
        ExpectModalFrame(window, closeButton);
        EXPECT_EQ(window.minimumSize(), QSize(320, 240));
        EXPECT_EQ(window.maximumSize(), QSize(320, 240));
        EXPECT_EQ(window.parentWidget(), &parent); // the transient parent the window manager is given
    }
}
