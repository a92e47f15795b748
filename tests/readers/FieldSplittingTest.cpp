#include "readers/ReaderText.h"

#include <QByteArray>
#include <gtest/gtest.h>

// The fields of a line are what QByteArray::split gives, wherever the separators fall:
// before, on and after each sixteen-byte boundary, doubled, at either end, absent, or
// more of them than a line is expected to have.
TEST(FieldSplitting, GivesTheFieldsBetweenEverySeparator) {
    QList<QByteArray> lines{"", ",", ",,", "a", "1,2", ",1.5,", "0.05\t3000\t60.1\t\t\t-0.123\t"};
    for (int length : {1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 49, 64, 65, 66, 130}) {
        for (int step : {1, 2, 3, 7, 15, 16, 17}) {
            QByteArray line(length, 'x');
            for (int i = length % step; i < length; i += step) {
                line[i] = ',';
            }
            lines << line;
        }
    }
    for (const QByteArray& line : lines) {
        const QList<QByteArray> expected = line.split(line.contains('\t') ? '\t' : ',');
        const LineFields fields(line, line.contains('\t') ? '\t' : ',');
        ASSERT_EQ(fields.size(), expected.size()) << line.constData();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i], expected[i]) << line.constData() << " field " << i;
            EXPECT_TRUE(fields[i].isEmpty() ||
                        (fields[i].data() >= line.data() &&
                         fields[i].data() + fields[i].size() <= line.data() + line.size()))
                << "a view into the line";
        }
    }
}
