#include "support/FreshProcessCheck.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Ends by itself long after the limit the hanging check is given.
constexpr auto kHang = 10s;

} // namespace

TEST(FreshProcessCheck, RunsTheCheckInAProcessOfItsOwnAndAnswersItsAnswer) {
    const int testProcess = getpid();
    const std::optional<int> answer =
        RunInFreshProcess(QStringLiteral("process id"), [] { return static_cast<int>(getpid()); });
    ASSERT_TRUE(answer);
    EXPECT_GT(*answer, 0);
    EXPECT_NE(*answer, testProcess);
    EXPECT_EQ(RunInFreshProcess(QStringLiteral("negative"), [] { return -3; }), -3);
}

// The child's hang ends by itself long after the limit: a runner that waited past its limit would see the
// answer come and record no failure, so the test fails in place of hanging.
TEST(FreshProcessCheck, AChildThatRunsPastTheLimitIsKilledThereAndFailsTheTest) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<int> answer;
    EXPECT_NONFATAL_FAILURE(answer = RunInFreshProcess(
                                QStringLiteral("hang"),
                                [] {
                                    std::this_thread::sleep_for(kHang);
                                    return 0;
                                },
                                500ms),
                            "check hang ran past its time limit and was killed");
    EXPECT_FALSE(answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kHang / 2);
}

TEST(FreshProcessCheck, AChildThatCrashesOrEndsWithoutAnAnswerFailsTheTest) {
    struct Case {
        const char* name;
        int (*check)();
        const char* failure;
    };
    const Case cases[] = {
        {"crash",
         // Dies by a signal as a crash does; the core file would only cost time.
         []() -> int {
             const rlimit noCoreFile{0, 0};
             setrlimit(RLIMIT_CORE, &noCoreFile);
             std::abort();
         },
         "check crash crashed"},
        {"exit",
         // Ends the process before any answer, as a check that calls exit does.
         []() -> int {
             std::fflush(nullptr);
             _exit(0);
         },
         "check exit ended without an answer"},
    };
    for (const Case& c : cases) {
        std::optional<int> answer;
        EXPECT_NONFATAL_FAILURE(answer = RunInFreshProcess(QString::fromLatin1(c.name), c.check), c.failure);
        EXPECT_FALSE(answer) << c.name;
    }
}
