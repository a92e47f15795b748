/*
 * Runs a check in a child copy of the test binary and reads its answer back from the child's
 * output. RunInFreshProcess plays both roles: the environment variable the parent sets tells the
 * child which check to run. The child prints its answer on a marked line and exits at once. The
 * parent waits for the child and finds that line with a regular expression.
 */
#include "support/FreshProcessCheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

namespace {

// Names the check a child was started for.
constexpr char kCheckVariable[] = "VELMORA_FRESH_PROCESS_CHECK";
// The child's last line: the answer, which its exit status could not tell apart from a test run that passed.
constexpr char kAnswerLine[] = "fresh process check answered %d\n";

// Flushes every stream before _exit, because _exit skips the flushing that exit would do and the
// parent would otherwise find no answer line; the status is always 0, so only the line carries the
// answer.
[[noreturn]] void answerAndExit(int answer) {
    std::printf(kAnswerLine, answer);
    std::fflush(nullptr);
    _exit(0); // never back into the test: the check may have left the process in any state
}

// Builds "Suite.Name" for the gtest filter; it must be called from inside a running test, because
// current_test_info is dereferenced without a check.
QString runningTest() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
}

// MultilineOption lets ^ and $ match at each line of the merged output, so other output around the
// line does no harm; for "fresh process check answered -3" this yields -3, and nothing when no
// line matches.
std::optional<int> answerIn(const QByteArray& output) {
    static const QRegularExpression answer(QStringLiteral("^fresh process check answered (-?\\d+)$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = answer.match(QString::fromLocal8Bit(output));
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

} // namespace

std::optional<int> RunInFreshProcess(const QString& name, const std::function<int()>& check,
                                     std::chrono::milliseconds timeLimit) {
    // In a child the call for the named check never returns; calls for other checks answer 0, so
    // the test body goes on to the call the child was started for.
    if (qEnvironmentVariableIsSet(kCheckVariable)) {
        if (qEnvironmentVariable(kCheckVariable) == name) {
            answerAndExit(check());
        }
        return 0;
    }
    // The child's TMPDIR lies in a folder that is removed when this call returns, so whatever the
    // child leaves there goes with it.
    const QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCheckVariable), name);
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    // A shard of a sharded run might not hold the one test the child runs.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same executable, reached through /proc/self/exe and filtered down to the
    // running test.
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_filter=") + runningTest()});
    // waitForFinished is also false when the child never started; state() is read before kill to
    // tell that case from a timeout.
    if (!child.waitForFinished(static_cast<int>(timeLimit.count()))) {
        const bool started = child.state() != QProcess::NotRunning;
        child.kill();
        child.waitForFinished(5000);
        ADD_FAILURE() << "check " << name.toStdString()
                      << (started ? " ran past its time limit and was killed" : " could not start") << "\n"
                      << child.readAll().toStdString();
        return std::nullopt;
    }
    const QByteArray output = child.readAll();
    const std::optional<int> answer = answerIn(output);
    // A passing test also exits normally, so only the answer line shows that the check actually
    // ran.
    if (child.exitStatus() != QProcess::NormalExit || !answer) {
        ADD_FAILURE() << "check " << name.toStdString()
                      << (child.exitStatus() != QProcess::NormalExit ? " crashed"
                                                                     : " ended without an answer")
                      << "\n"
                      << output.toStdString();
        return std::nullopt;
    }
    return answer;
}
