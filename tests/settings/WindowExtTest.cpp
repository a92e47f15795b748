#include "core/widgets/WindowExt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

void expectBorders(const QWidget* widget, int top, int right, int bottom) {
    EXPECT_EQ(WindowExt::TopBorder(widget), top);
    EXPECT_EQ(WindowExt::RightBorder(widget), right);
    EXPECT_EQ(WindowExt::BottomBorder(widget), bottom);
}

} // namespace

TEST(WindowExt, BordersComeFromTheWindowSystemsFrame) {
    static int argc = 1;
    static char name[] = "test_settings";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;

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
