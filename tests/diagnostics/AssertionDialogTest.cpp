/*
 * Tests AssertionDialog installed as the assertion handler, with a ScriptedPrompter that records
 * each question and returns queued answers. The fixture installs the dialog on construction and
 * removes the handler on destruction. The tests check the following: the question's layout and
 * buttons; that Continue and Debugger ask again while Disable silences a location-and-condition
 * key; that an empty location names the calling function; that a worker thread's assertion is
 * asked on the main thread; and that a non-preliminary dialog shows and records nothing.
 */
#include "diagnostics/widgets/AssertionDialog.h"

#include "core/Debugging.h"

#include "support/GTestPrinters.h"
#include "support/ScriptedPrompter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Installs a dialog for the test's length.
class AssertionDialogTest : public ::testing::Test {
protected:
    // The flag selects preliminary behaviour; Install makes Debugging::Assert route failures to
    // this dialog.
    explicit AssertionDialogTest(bool preliminary = true) : dialog(preliminary) { dialog.Install(); }
    // Clearing the handler keeps later assertions from reaching this destroyed dialog.
    ~AssertionDialogTest() override { Debugging::InstallAssertHandler({}); }

    // The condition argument is always false, so each call fails and reaches the dialog.
    static void fail(const QString& location, const QString& condition, const QString& message = "message") {
        Debugging::Assert(false, condition, message, location);
    }

    // Declared before the dialog, so the prompter is built first and destroyed last.
    ScriptedPrompter prompter;
    AssertionDialog dialog;
};

class ReleaseAssertionDialogTest : public AssertionDialogTest {
protected:
    ReleaseAssertionDialogTest() : AssertionDialogTest(false) {}
};

} // namespace

// Not static and not inlined, so that the stack names it.
[[gnu::noinline]] void velmoraAssertionTestCaller() {
    // An empty location makes the dialog name the caller from the stack.
    Debugging::Assert(false, QStringLiteral("found"), QStringLiteral("not found"), QString());
}

TEST_F(AssertionDialogTest, AskedWhereAndWhatFailed) {
    prompter.answerAsk(PromptChoice::Action);
    // A true condition asks nothing.
    Debugging::Assert(true, "never", "shown", "Anywhere.AtAll");
    fail("XmlDictionaryExt.NodeToSimpleType", "overrideType = Variant.TypeString",
         "OverrideType only supports TypeString");
    ASSERT_EQ(prompter.questions().size(), 1u);
    const PromptQuestion& question = prompter.questions()[0];
    EXPECT_EQ(question.icon, PromptIcon::Caution);
    EXPECT_EQ(question.message, "Assert");
    EXPECT_EQ(question.explanation,
              "At XmlDictionaryExt.NodeToSimpleType\n"
              "OverrideType only supports TypeString (overrideType = Variant.TypeString)");
    EXPECT_EQ(question.actionButton, "Continue");
    EXPECT_EQ(question.alternateButton, "Disable");
    EXPECT_EQ(question.cancelButton, "Debugger");
}

TEST_F(AssertionDialogTest, ContinueAndDebuggerAskAgainAndDisableSilencesLocationAndCondition) {
    prompter.answerAsk(PromptChoice::Action);    // Continue
    prompter.answerAsk(PromptChoice::Cancel);    // Debugger: no debugger here, so it goes on
    prompter.answerAsk(PromptChoice::Alternate); // Disable
    // This fourth answer is used by the later ("ab", "d") failure.
    prompter.answerAsk(PromptChoice::Action);
    fail("ab", "c");
    fail("ab", "c");
    fail("ab", "c");
    EXPECT_EQ(prompter.questions().size(), 3u);
    fail("ab", "c", "another message"); // the message is no part of the key
    // "a" + "bc" joins to the same key as "ab" + "c", so this failure stays silent too.
    fail("a", "bc");                    // nor is there a separator between location and condition
    EXPECT_EQ(prompter.questions().size(), 3u);
    EXPECT_TRUE(dialog.IsDisabled("ab", "c"));
    fail("ab", "d");
    EXPECT_EQ(prompter.questions().size(), 4u);
}

TEST_F(AssertionDialogTest, AnEmptyLocationNamesTheCaller) {
    prompter.answerAsk(PromptChoice::Action);
    velmoraAssertionTestCaller();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].explanation, "At velmoraAssertionTestCaller()\nnot found (found)");
}

TEST_F(AssertionDialogTest, AWorkerThreadWaitsWhileTheMainThreadAsks) {
    prompter.answerAsk(PromptChoice::Alternate);
    std::atomic<bool> returned = false;
    std::thread worker([&] {
        fail("Worker.Run", "ok");
        returned = true;
    });
    // qWaitFor runs the main event loop, letting the main thread ask the worker's question.
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 5000));
    worker.join();
    EXPECT_EQ(prompter.questions().size(), 1u);
    EXPECT_TRUE(dialog.IsDisabled("Worker.Run", "ok"));
}

TEST_F(ReleaseAssertionDialogTest, AFinalReleaseShowsAndRecordsNothing) {
    // A non-preliminary dialog neither asks nor disables anything.
    fail("ab", "c");
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_FALSE(dialog.IsDisabled("ab", "c"));
}
