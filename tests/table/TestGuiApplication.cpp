// The suite's one QApplication, made before the first test: the table measures fonts and is a widget.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class GuiEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "test_table";
        static char* argv[] = {name, nullptr};
        mApplication = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete mApplication;
        mApplication = nullptr;
    }

private:
    QApplication* mApplication = nullptr;
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
