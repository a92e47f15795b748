/*
 * Makes the suite's single App in a gtest global environment before the first test and deletes it
 * after the last. It picks the offscreen platform when none is set, so no display is needed.
 */
#include "TestApp.h"

#include "app/App.h"

#include <gtest/gtest.h>

namespace {

App* gApp = nullptr;

class AppEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // Static, so the argument count and strings stay valid for the App's whole life.
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        gApp = new App(argc, argv);
    }
    void TearDown() override {
        delete gApp;
        gApp = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

App& testApp() {
    return *gApp;
}
