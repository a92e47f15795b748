#include "core/InfoPoint.h"
#include "readers/gtechpro/GTPRRAccelData.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray resource(const char* name) {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/resources/files/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// The tutorials are read as in-memory data, as the tutorial commands read them, and
// must show a run worth reviewing: a launch, hard braking and corners both ways.
TEST(TutorialSessions, AreTwoRunsOfTheSameCourse) {
    QDateTime started[2];
    int i = 0;
    for (const char* name : {"Advanced Review Tutorial.grr", "Comparison Review Tutorial Last Run.grr"}) {
        GTPRRAccelData session;
        const QByteArray bytes = resource(name);
        ASSERT_TRUE(session.IsMyData(bytes)) << name;
        session.ReadData(name, bytes);
        EXPECT_GT(session.SampleCount(), 40 * 50) << name;
        EXPECT_GT(session.MaxAccel()->data, 0.4) << name;
        EXPECT_GT(session.MaxBraking()->data, 0.7) << name;
        EXPECT_GT(session.MaxLeft()->data, 0.6) << name;
        EXPECT_GT(session.MaxRight()->data, 0.6) << name;
        EXPECT_GT(session.GetMaxSpeed()->data, 50.0) << name;
        EXPECT_GT(session.MaxRPM()->data, 6000.0) << name;
        started[i++] = session.SessionDate();
    }
    EXPECT_EQ(started[0].date(), started[1].date());
    EXPECT_GT(started[0].secsTo(started[1]), 10 * 60);
}
