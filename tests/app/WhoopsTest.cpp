/*
 * Tests how Whoops turns an exception into texts and a dialog, and tests the DeferredCrashReports
 * store. BuildTexts makes three texts from a class name, error number, message and stack frames:
 * an error line with the first frame, a report with every frame, and a shown text whose frames
 * depend on whether the build is preliminary. ScriptedPrompter answers each dialog with queued
 * choices and keeps every question asked. The tests therefore check both the buttons offered and
 * what each choice leads to: going on, quitting or sending a report.
 */
#include "app/Whoops.h"
#include "app/DeferredCrashReports.h"
#include "platform/RuntimeException.h"

#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// A subclass of OutOfBoundsException, which ExceptionName reports by its framework base name.
VELMORA_DECLARE_EXCEPTION(CropOutOfBoundsException, OutOfBoundsException)

} // namespace

TEST(Whoops, TextsForNoneOneAndThreeFramesInReleaseAndPreReleaseBuilds) {
    const QString head = QStringLiteral("NilObjectException (0, Index 4)");
    // The head is the class name, then the number and message in parentheses. The error line adds
    // only the first frame, and the report text repeats that frame before all frames. In a release
    // build the shown text keeps at most the first two frames, dropping the third onwards; in a
    // preliminary build it equals the report text.
    const struct {
        QStringList frames;
        bool preliminary;
        QString errorLine;
        QString reportText;
        QString shownText;
    } cases[] = {
        {{}, false, head, head, head},
        {{}, true, head, head, head},
        {{"Map.Paint"},
         false,
         head + " at Map.Paint",
         head + " at Map.Paint, Map.Paint",
         head + " at Map.Paint"},
        {{"Map.Paint"},
         true,
         head + " at Map.Paint",
         head + " at Map.Paint, Map.Paint",
         head + " at Map.Paint, Map.Paint"},
        {{"Map.Paint", "Window.Refresh", "App.Run"},
         false,
         head + " at Map.Paint",
         head + " at Map.Paint, Map.Paint, Window.Refresh, App.Run",
         head + " at Map.Paint, Window.Refresh"},
        {{"Map.Paint", "Window.Refresh", "App.Run"},
         true,
         head + " at Map.Paint",
         head + " at Map.Paint, Map.Paint, Window.Refresh, App.Run",
         head + " at Map.Paint, Map.Paint, Window.Refresh, App.Run"},
    };
    for (const auto& c : cases) {
        const Whoops::Texts texts = Whoops::BuildTexts(QStringLiteral("NilObjectException"), 0,
                                                       QStringLiteral("Index 4"), c.frames, c.preliminary);
        EXPECT_EQ(texts.errorLine, c.errorLine);
        EXPECT_EQ(texts.reportText, c.reportText);
        EXPECT_EQ(texts.shownText, c.shownText)
            << c.frames.size() << " frames, preliminary " << c.preliminary;
    }
}

TEST(Whoops, HeadWithoutMessageOrName) {
    // With no message the parentheses hold only the number; with an empty class name the head
    // begins with a space.
    EXPECT_EQ(Whoops::BuildTexts("OutOfBoundsException", 7, {}, {"f"}, false).errorLine,
              QStringLiteral("OutOfBoundsException (7) at f"));
    // A session file that parses but gives no usable session: no class name, error number -1.
    EXPECT_EQ(Whoops::BuildTexts({}, -1, "Run.grr holds no samples", {"f"}, false).errorLine,
              QStringLiteral(" (-1, Run.grr holds no samples) at f"));
}

TEST(Whoops, NamesTheFrameworkExceptionClasses) {
    EXPECT_EQ(Whoops::ExceptionName(NilObjectException()), "NilObjectException");
    EXPECT_EQ(Whoops::ExceptionName(CropOutOfBoundsException()), "OutOfBoundsException");
    // The reported name need not match the class name: XmlException reports as XMLException and
    // std::bad_alloc as OutOfMemoryException. Classes with no framework name give an empty string.
    EXPECT_EQ(Whoops::ExceptionName(XmlException()), "XMLException");
    EXPECT_EQ(Whoops::ExceptionName(std::bad_alloc()), "OutOfMemoryException");
    EXPECT_EQ(Whoops::ExceptionName(IOException()), "");
    EXPECT_EQ(Whoops::ExceptionName(std::runtime_error("x")), "");
    const QStringList frames = Whoops::Frames(NilObjectException());
    EXPECT_FALSE(frames.isEmpty());
    // Cleaned: the run time's start-up is no part of a report.
    EXPECT_FALSE(frames.contains(QStringLiteral("main")));
    EXPECT_FALSE(frames.contains(QStringLiteral("__libc_start_main")));
    // A standard exception carries no captured frames.
    EXPECT_TRUE(Whoops::Frames(std::runtime_error("x")).isEmpty());
}

TEST(Whoops, DialogChoices) {
    using C = PromptChoice;
    // Choices are answered in order. Action quits and Cancel goes on. Alternate sends one report
    // and asks again without the report button, and the second answer then decides.
    const struct {
        std::vector<PromptChoice> choices;
        bool goesOn;
        bool quits;
        int reportsSent;
    } cases[] = {
        {{C::Action}, false, true, 0},
        {{C::Cancel}, true, false, 0},
        {{C::Alternate, C::Cancel}, true, false, 1},
        {{C::Alternate, C::Action}, false, true, 1},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        for (PromptChoice choice : c.choices) {
            prompter.answerAsk(choice);
        }
        QStringList reports;
        bool quit = false;
        const Whoops whoops([&](const QString& report) { reports.append(report); }, [&] { quit = true; },
                            true);
        // Show returns whether the program goes on; the quit callback runs only when Action is
        // chosen.
        EXPECT_EQ(whoops.Show(std::runtime_error("Disk full")), c.goesOn);
        EXPECT_EQ(quit, c.quits);
        // A std::runtime_error has no framework name, so the report is a space, then error number
        // 0 and the message in parentheses.
        EXPECT_EQ(reports, QStringList(c.reportsSent, QStringLiteral(" (0, Disk full)")));

        const PromptQuestion& first = prompter.questions().front();
        EXPECT_EQ(first.title, "Error Message");
        EXPECT_EQ(first.icon, PromptIcon::Caution);
        EXPECT_EQ(first.message, " (0, Disk full)");
        EXPECT_EQ(first.actionButton, "Quit");
        EXPECT_EQ(first.cancelButton, "Ignore");
        EXPECT_EQ(first.alternateButton, "Send report");
        EXPECT_FALSE(first.explanation.isEmpty());
        // The second pass offers no report any more.
        if (prompter.questions().size() == 2) {
            EXPECT_TRUE(prompter.questions()[1].alternateButton.isEmpty());
            EXPECT_TRUE(prompter.questions()[1].explanation.isEmpty());
            EXPECT_EQ(prompter.questions()[1].message, first.message);
        }
    }
}

TEST(Whoops, WithoutReportsTheAlternateButtonGoesOn) {
    ScriptedPrompter prompter;
    prompter.answerAsk(PromptChoice::Alternate);
    // With a null report callback and both flags false, the alternate button reads Debugger, has
    // no explanation, and choosing it goes on without quitting.
    const Whoops whoops(
        nullptr, [] { FAIL() << "must not quit"; }, false, false);
    EXPECT_TRUE(whoops.Show(NilObjectException(QStringLiteral("x"))));
    EXPECT_EQ(prompter.questions().front().alternateButton, "Debugger");
    EXPECT_TRUE(prompter.questions().front().explanation.isEmpty());
    EXPECT_TRUE(prompter.questions().front().message.startsWith("NilObjectException (0, x) at "));
}

// Snapshot is null while the store holds no entry. Adding under an existing key replaces its
// value, and removing a key that is not stored does nothing. Loading an empty dictionary still
// gives null, and Take hands over the entries and leaves the store empty.
TEST(DeferredCrashReports, StoreIsAbsentWhileItHoldsNoReport) {
    DeferredCrashReports store;
    store.DeferredCrashReportRemove(QStringLiteral("2026-12-12 10:00:00"));
    EXPECT_EQ(store.Snapshot(), nullptr);

    store.DeferredCrashReportAdd(QStringLiteral("2026-12-12 10:00:00"), QStringLiteral("first"));
    store.DeferredCrashReportAdd(QStringLiteral("2026-12-12 10:00:00"), QStringLiteral("replaced"));
    store.DeferredCrashReportAdd(QStringLiteral("2026-12-12 10:05:00"), QStringLiteral("second"));
    store.DeferredCrashReportRemove(QStringLiteral("not stored"));
    DictionaryPtr snapshot = store.Snapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->Keys(), (QStringList{"2026-12-12 10:00:00", "2026-12-12 10:05:00"}));
    EXPECT_EQ(snapshot->Value(QStringLiteral("2026-12-12 10:00:00")).toString(), "replaced");

    store.DeferredCrashReportRemove(QStringLiteral("2026-12-12 10:00:00"));
    store.DeferredCrashReportRemove(QStringLiteral("2026-12-12 10:05:00"));
    EXPECT_EQ(store.Snapshot(), nullptr);

    store.Load(Dictionary::Create());
    EXPECT_EQ(store.Snapshot(), nullptr);
    store.DeferredCrashReportAdd(QStringLiteral("k"), QStringLiteral("r"));
    EXPECT_NE(store.Take(), nullptr);
    EXPECT_EQ(store.Snapshot(), nullptr);
}
