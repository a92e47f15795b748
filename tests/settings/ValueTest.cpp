/*
 * Tests for Value, a tagged variant, and for its Currency and Color types. The tests check how
 * each stored type maps to a Kind, how values convert to numbers, text and booleans, and when
 * conversion throws TypeMismatchException. Equality compares kind and content, and objects are
 * compared by identity.
 */
#include "platform/Dictionary.h"
#include "platform/RuntimeException.h"
#include "platform/Value.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Value, KindFollowsTheStoredType) {
    const struct {
        Value value;
        Value::Kind kind;
    } cases[] = {
        {Value(), Value::Kind::Nil},
        {Value(7), Value::Kind::Int32},
        {Value(int64_t(1) << 40), Value::Kind::Int64},
        {Value(qint64(5)), Value::Kind::Int64},
        {Value(1.5f), Value::Kind::Single},
        {Value(1.5), Value::Kind::Double},
        {Value(Currency::fromTenThousandths(5)), Value::Kind::Currency},
        {Value(QDateTime::currentDateTime()), Value::Kind::Date},
        {Value("text"), Value::Kind::String},
        {Value(true), Value::Kind::Boolean},
        {Value(Color(1, 2, 3)), Value::Kind::Color},
        {Value(Dictionary::Create()), Value::Kind::Dictionary},
        {Value(DictionaryPtr()), Value::Kind::Nil},
        {Value(FolderItem("/tmp")), Value::Kind::FolderItem},
        {Value(FolderItem()), Value::Kind::Nil},
        {Value::fromObject(std::make_shared<int>(3)), Value::Kind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.kind(), c.kind) << static_cast<int>(c.kind);
    }
}

TEST(Value, NumericConversionsTruncateSaturateAndReadLeadingText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        Value value;
        int32_t int32;
        double number;
    } cases[] = {
        {Value(), 0, 0},
        {Value(2.7), 2, 2.7},
        {Value(-2.7), -2, -2.7},
        {Value(1e12), INT32_MAX, 1e12},
        {Value(-1e12), INT32_MIN, -1e12},
        {Value(nan), 0, nan},
        {Value(int64_t(1) << 40), INT32_MAX, 1099511627776.0},
        {Value("12.5 mph"), 12, 12.5},
        {Value("abc"), 0, 0},
        {Value(true), 1, 1},
        {Value(false), 0, 0},
        {Value(Currency::fromTenThousandths(-12500)), -1, -1.25},
        {Value(Color(255, 128, 0)), 0xFF8000, 0xFF8000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toInt32(), c.int32) << c.value.toString().toStdString();
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(c.value.toDouble()));
        } else {
            EXPECT_EQ(c.value.toDouble(), c.number) << c.value.toString().toStdString();
        }
    }
}

TEST(Value, TextAndBooleanForms) {
    const struct {
        Value value;
        const char* text;
        bool boolean;
    } cases[] = {
        {Value(), "", false},
        {Value(-7), "-7", true},
        {Value(0.1), "0.1", true},
        {Value(0.1f), "0.1", true},
        {Value(true), "True", true},
        {Value(Currency::fromDouble(0.05)), "0.0500", true},
        {Value(Color(255, 128, 0)), "&h00FF8000", true},
        {Value("TRUE"), "TRUE", true},
        {Value("2"), "2", true},
        {Value("no"), "no", false},
        {Value(QDateTime(QDate(2008, 6, 14), QTime(13, 5, 9))), "2008-06-14 13:05:09", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(c.value.toBoolean(), c.boolean) << c.text;
    }
}

TEST(Value, ObjectsDoNotConvertToNumbersOrText) {
    const Value dictionary(Dictionary::Create());
    // Object kinds throw on number or text conversion, and so does an int asked for a date.
    // Conversions to object types give null instead.
    EXPECT_THROW(dictionary.toDouble(), TypeMismatchException);
    EXPECT_THROW(dictionary.toString(), TypeMismatchException);
    EXPECT_THROW(Value(3).toDate(), TypeMismatchException);
    EXPECT_EQ(Value(3).toDictionary(), nullptr);
    EXPECT_TRUE(Value("/tmp").toFolderItem().IsNull());
}

TEST(Value, OtherObjectsComeBackOnlyAsTheirOwnType) {
    const auto list = std::make_shared<std::vector<int>>(3, 1);
    const Value value = Value::fromObject(list);
    EXPECT_EQ(value.toObject<std::vector<int>>(), list);
    // toObject returns the object only when asked for its own type; otherwise it gives nullptr.
    EXPECT_EQ(value.toObject<int>(), nullptr);
    EXPECT_EQ(value, Value::fromObject(list));
    // Objects compare by identity: an equal but separate vector is not equal.
    EXPECT_FALSE(value == Value::fromObject(std::make_shared<std::vector<int>>(3, 1)));
}

TEST(Value, EqualityComparesKindContentAndDateOffset) {
    // Kind is part of equality, so Int32 1 differs from Double 1.0.
    EXPECT_FALSE(Value(1) == Value(1.0));
    EXPECT_EQ(Value("a"), Value(QStringLiteral("a")));

    const DictionaryPtr a = Dictionary::Create();
    const DictionaryPtr b = Dictionary::Create();
    a->SetValue("x", 1.5);
    b->SetValue("x", 1.5);
    // Dictionaries compare by content, and an added nil entry makes them differ.
    EXPECT_EQ(Value(a), Value(b));
    b->SetValue("y", Value());
    EXPECT_FALSE(Value(a) == Value(b));

    const QDateTime utc(QDate(2008, 6, 14), QTime(20, 5, 9), Qt::UTC);
    // The same instant with a different UTC offset is not equal.
    EXPECT_FALSE(Value(utc) == Value(utc.toOffsetFromUtc(-7 * 3600)));
    EXPECT_EQ(Value(utc), Value(utc));
}

TEST(Currency, TextHasFourDecimals) {
    EXPECT_EQ(Currency::fromDouble(-1.25).toText(), "-1.2500");
    EXPECT_EQ(Currency::fromDouble(12.34).toText(), "12.3400");
    EXPECT_EQ(Currency::fromTenThousandths(-1).toText(), "-0.0001");
    // INT64_MIN formats correctly, though its magnitude does not fit in int64.
    EXPECT_EQ(Currency::fromTenThousandths(INT64_MIN).toText(), "-922337203685477.5808");
    EXPECT_EQ(Currency::fromDouble(std::nan("")).tenThousandths(), 0);
    EXPECT_EQ(Value(7).toCurrency(), Currency::fromTenThousandths(70000));
    // Only whole units survive, so the result is rounded down to a multiple of 10000.
    EXPECT_EQ(Value(INT64_MAX).toCurrency().tenThousandths(), INT64_MAX / 10000 * 10000);
}

TEST(Color, ComponentsLiveInTheirBits) {
    const Color color(255, 128, 0);
    // Red, green and blue pack as 0xRRGGBB.
    EXPECT_EQ(color.value(), 0xFF8000u);
    EXPECT_EQ(Color::fromValue(0x123456).green(), 0x34);
    // Each component is clamped to 0–255.
    EXPECT_EQ(Color(300, -5, 7), Color(255, 0, 7));
}
