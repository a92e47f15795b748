#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

TEST(SingleInstance, SecondLaunchHandsItsDocumentsToTheRunningOne) {
    const QString name = QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    SingleInstance running(name);
    SingleInstance second(name);
    EXPECT_FALSE(second.ForwardToRunning({QStringLiteral("/tmp/a.grr")})) << "nobody is listening yet";

    ASSERT_TRUE(running.Listen());
    QSignalSpy received(&running, &SingleInstance::pathsReceived);
    const QStringList paths{QStringLiteral("/home/driver/Run 1.grr"), QStringLiteral("/home/driver/log.gps")};
    EXPECT_TRUE(second.ForwardToRunning(paths));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.takeFirst().at(0).toStringList(), paths);
}
