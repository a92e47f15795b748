/*
 * Tests StackCleaner in four ways. CleanMangledFunction turns a "Name%return%params" frame into a
 * readable signature. ParseParams turns a run of type codes into words. CleanStack keeps native
 * signatures while dropping startup and nameless frames. A real thrown RuntimeException yields a
 * stack that names its raising function, and a seeded random run checks that no frame text crashes
 * the parser.
 */
#include "diagnostics/StackCleaner.h"

#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

#include <random>

// Each case pairs a frame with its line; an empty line means the frame is dropped. An empty return
// part gives "Sub", otherwise "Function … as" the return word. A leading object parameter of the
// frame's own type is left out of the list, but a dotted type such as
// "SendReportWindow.SendReportWindow" stays. "$" adds "extends" to the first word, "=" adds
// "assigns" and "*" adds "paramarray" to the last, and "#" makes an "Event".
TEST(StackCleaner, WorkedFrames) {
    const struct {
        const char* frame;
        const char* line;
    } cases[] = {
        {"AppProxy.Whoops%b%o<AppProxy>o<RuntimeException>",
         "Function AppProxy.Whoops( RuntimeException ) as boolean"},
        {"StackCleaner.$CleanStack%A1s%o<RuntimeException>",
         "Function StackCleaner.CleanStack( extends RuntimeException ) as string()"},
        {"MemoryBlock.=StringValue%%o<MemoryBlock>i4i4s",
         "Sub MemoryBlock.StringValue( int32, int32, assigns string )"},
        {"Listbox.*AddRow%%o<Listbox>A1s", "Sub Listbox.AddRow( paramarray string() )"},
        {"DelegateHTTPSocket.Event_AuthenticationRequired%b%o<DelegateHTTPSocket>so<InternetHeaders>&s&s",
         "Function DelegateHTTPSocket.Event_AuthenticationRequired( string, InternetHeaders, byref string, "
         "byref "
         "string ) as boolean"},
        {"SendReportWindow.SendReportWindow.AddReport%%o<SendReportWindow.SendReportWindow>ss",
         "Sub SendReportWindow.SendReportWindow.AddReport( SendReportWindow.SendReportWindow, string, string "
         ")"},
        {"App.GetAppProxy%o<AppProxy>%o<App>", "Function App.GetAppProxy() as AppProxy"},
        {"_Main", ""},
        // Edges: too few parts, an empty parameter part, an extension of its own module, a name without ".",
        // events, and markers without a word to prefix.
        {"NoCodes", ""},
        {"One%part", ""},
        {"Window1.Close%%", "Sub Window1.Close()"},
        {"Ext.$Ext%%o<Ext>", "Sub Ext.Ext( extends Ext )"},
        {"Helper%%o<Helper>i2", "Sub Helper( int16 )"},
        {"Window1.#Open%%o<Window1>", "Event Window1.Open()"},
        {"Both.=*Set%%o<Both>A1s", "Sub Both.Set( paramarray assigns string() )"},
        {"Lone.=Set%%o<Lone>", "Sub Lone.Set()"},
        {"Lone.$Ext%e%", "Sub Lone.Ext()"},
        {"_RuntimeRegisterAppObject%%o<Application>", ""},
        {"% main", ""},
    };
    for (const auto& c : cases) {
        // The frame is streamed on failure so the broken case is named among many.
        EXPECT_EQ(StackCleaner::CleanMangledFunction(QString::fromLatin1(c.frame)),
                  QString::fromLatin1(c.line))
            << c.frame;
    }
}

// A code gives one word; "A<n>" makes the next word an array with n-1 commas ("A2i4" is
// "int32(,)"), and "&" prefixes "byref".
TEST(StackCleaner, TypeCodes) {
    const struct {
        const char* codes;
        QStringList words;
    } cases[] = {
        {"bsc", {"boolean", "string", "color"}},
        {"i1i2i4i8u1u2u4u8", {"int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64"}},
        {"f4f8", {"single", "double"}},
        {"fxs", {"string"}}, // "f" and anything but 4 or 8 gives no word; "x" was read in state ready
        {"iz", {"int0"}},
        {"A2i4&A1s", {"int32(,)", "byref string()"}},
        {"o<InternetHeaders>", {"InternetHeaders"}},
        {"A1&", {}},                                                // marks past the last word
        {"i4<NMEAParser.UnitType>", {"int32", "string()", "int0"}}, // an enumeration's name read as codes
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StackCleaner::ParseParams(QString::fromLatin1(c.codes)), c.words) << c.codes;
    }
}

// Of eleven frames only the first survives; the address-only line, the Qt and GLib loop frames,
// main and the libc start frames all go.
TEST(StackCleaner, KeepsOurOwnSignaturesAndDropsStartupAndNamelessFrames) {
    const QStringList frames{
        "Whoops::Show(std::exception const&) const",
        "/usr/lib/velmora/Velmora(+0x4f2a1) [0x55d0c1a4f2a1]",
        "g_main_context_dispatch",
        "QEventLoop::exec(QFlags<QEventLoop::ProcessEventsFlag>)",
        "QCoreApplication::exec()",
        "QGuiApplication::exec()",
        "QApplication::exec()",
        "main",
        "__libc_start_call_main",
        "__libc_start_main",
        "_start",
    };
    EXPECT_EQ(StackCleaner::CleanStack(frames), QStringList{"Whoops::Show(std::exception const&) const"});
    // Underscore names, an empty name part, a plain "main" and a frame with no usable codes all
    // drop, leaving nothing.
    EXPECT_TRUE(StackCleaner::CleanStack(QStringList{"_Main", "% main", "main", "x%y"}).isEmpty());
}

// Not static and not inlined, so that the stack names it.
[[gnu::noinline]] void velmoraStackCleanerTestRaise() {
    // Thrown through a real frame so the captured stack has a named function above the test.
    throw NilObjectException(QStringLiteral("nil"));
}

TEST(StackCleaner, AnExceptionsStackNamesTheRaisingFunctionAndNoStartup) {
    try {
        velmoraStackCleanerTestRaise();
        FAIL();
    } catch (const RuntimeException& error) {
        const QStringList lines = StackCleaner::CleanStack(error);
        ASSERT_FALSE(lines.isEmpty());
        // The whole cleaned stack is printed on failure to show what was kept instead.
        EXPECT_TRUE(lines.contains(QStringLiteral("velmoraStackCleanerTestRaise()")))
            << lines.join('\n').toStdString();
        for (const QString& line : lines) {
            EXPECT_NE(line, "main");
            EXPECT_FALSE(line.contains("__libc_start"));
        }
    }
}

TEST(StackCleaner, NeverFailsOnRandomFrames) {
    // Seed 17 makes every run see the same 5000 frames, so a failure repeats.
    std::mt19937 random(17);
    // The alphabet holds every marker, code letter, digit and space the parser reacts to, so
    // random frames hit its odd states.
    const QString alphabet = QStringLiteral("%$=*#.<>&Aiufobscepv?t0123489 ");
    for (int n = 0; n < 5000; ++n) {
        QString frame;
        // Lengths run from 0 to 39, so empty and one-part frames are covered too.
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            frame += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
        }
        StackCleaner::CleanMangledFunction(frame); // must not throw or read past a word (asan)
    }
}
