#include "app/App.h"

#include "TestApp.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A launch without documents brings back the window the user last worked in, also from the task bar.
TEST(Relaunch, WithoutDocumentsRaisesTheLastActiveWindow) {
    App& app = testApp();
    QWidget home;
    QWidget session;
    home.show();
    session.show();
    session.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session));
    session.showMinimized();
    ASSERT_TRUE(session.isMinimized());

    app.Event_Relaunch({});
    EXPECT_FALSE(session.isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&session));
}
