#include "update/widgets/Updates.h"

#include "UpdateTestSupport.h"

#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/http/LoopbackHttpServer.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(UpdatesTest, CheckingAgainWhileACheckWaitsIsIgnoredAndALaterCheckRuns) {
    LoopbackHttpServer server;
    ScriptedPrompter prompter;
    RecordedSystem system;
    QTemporaryDir dir;
    server.queue({.body = "<Versions/>", .delay = 400ms});
    const std::function<void()> check =
        Updates::CheckCommand(server.url("/update.php"), [&] { return system.services(dir.path()); });
    QTimer::singleShot(50ms, check); // chosen again from the menu during the first check's wait
    check();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(prompter.messages(), QStringList({"There are no updates available."}));

    server.queue({.body = "<Versions/>"});
    check();
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(prompter.messages().size(), 2);
}

} // namespace
