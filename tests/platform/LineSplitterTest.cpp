#include "platform/LineSplitter.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

TEST(LineSplitter, AcceptsEveryLineEnd) {
    const struct {
        QByteArray text;
        std::vector<QByteArray> lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"", {}},
        {"\n", {""}},
        {"last", {"last"}},
    };
    for (const auto& c : cases) {
        const auto lines = splitLines(c.text);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text.toStdString();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], c.lines[i]);
        }
    }
}

namespace stackcheck {
[[gnu::noinline]] void raiseOutOfBounds(int index) {
    throw OutOfBoundsException(QStringLiteral("index %1").arg(index), 3);
}
} // namespace stackcheck

TEST(RuntimeException, CarriesNameNumberMessageAndStack) {
    try {
        stackcheck::raiseOutOfBounds(7);
        FAIL() << "nothing was raised";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.className(), "OutOfBoundsException");
        EXPECT_EQ(e.errorNumber(), 3);
        EXPECT_EQ(e.message(), "index 7");
        EXPECT_STREQ(e.what(), "index 7");
        // The frame of the raising function is there by its demangled name.
        EXPECT_FALSE(e.stack().filter("stackcheck::raiseOutOfBounds(int)").isEmpty())
            << e.stack().join('\n').toStdString();
    }
}
