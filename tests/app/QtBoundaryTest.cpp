#include "platform/QtBoundary.h"
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MenuItem.h"
#include "platform/RuntimeException.h"

#include "TestApp.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Records what reaches the unhandled-exception handling while it lives, then puts the old handling back.
class RecordedErrors {
public:
    RecordedErrors()
        : mPrevious(QtBoundary::SetHandler([this](std::exception_ptr error) {
              try {
                  std::rethrow_exception(error);
              } catch (const std::exception& exception) {
                  messages.append(QString::fromUtf8(exception.what()));
              } catch (...) {
                  messages.append(QStringLiteral("unknown"));
              }
          })) {}
    ~RecordedErrors() { QtBoundary::SetHandler(mPrevious); }

    QStringList messages;

private:
    QtBoundary::Handler mPrevious;
};

class FailingEnablingItem final : public MenuItem {
public:
    using MenuItem::MenuItem;
    void Event_EnableMenu() override {
        if (fail) {
            throw NilObjectException(QStringLiteral("no window to ask"));
        }
    }
    bool fail = false;
};

} // namespace

TEST(QtBoundary, HandsEveryKindOfExceptionToTheHandlingAndPassesSignalArguments) {
    RecordedErrors errors;
    int received = 0;
    auto slot = QtBoundary::Slot([&](int value) {
        received = value;
        if (value == 2) {
            throw std::runtime_error("bad value");
        }
        if (value == 3) {
            throw 3;
        }
    });
    slot(1);
    slot(2);
    slot(3);
    EXPECT_EQ(received, 3);
    EXPECT_EQ(errors.messages, (QStringList{"bad value", "unknown"}));
    EXPECT_TRUE(QtBoundary::Run([] {}));
    EXPECT_FALSE(QtBoundary::Run([] { throw std::runtime_error("x"); }));
}

// Inside the event loop the handling waits until the code that raised (a paint, a socket's handler) has
// returned, so its dialog cannot pull the ground from under it.
TEST(QtBoundary, InTheEventLoopTheHandlingRunsAfterTheRaisingCodeReturned) {
    RecordedErrors errors;
    QEventLoop loop;
    QStringList order;
    QTimer::singleShot(0, &loop, [&] {
        QtBoundary::Run([] { throw std::runtime_error("paint failed"); });
        order.append(QStringLiteral("returned with %1 handled").arg(errors.messages.size()));
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(order, QStringList{"returned with 0 handled"});
    EXPECT_EQ(errors.messages, QStringList{"paint failed"});
}

// Menu enabling runs from the focus-change signal (emitted outside notify) and before a shortcut is matched
// (ahead of Qt's own handling): both reach the handling instead of unwinding through Qt.
TEST(QtBoundary, MenuEnablingFailuresFromQtReachTheHandling) {
    App& app = testApp();
    MainMenuBar bar;
    auto* item = new FailingEnablingItem(QStringLiteral("Session"));
    bar.Append(item);
    MainMenuBar* previousBar = app.MenuBar();
    app.SetMenuBar(&bar);
    item->fail = true;
    RecordedErrors errors;

    emit app.focusWindowChanged(nullptr);
    QWidget target;
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::sendEvent(&target, &shortcut);
    item->action()->menu()->aboutToShow();

    EXPECT_EQ(errors.messages, (QStringList{"no window to ask", "no window to ask", "no window to ask"}));
    item->fail = false;
    app.SetMenuBar(previousBar);
}
