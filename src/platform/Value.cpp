#include "platform/Value.h"

#include "platform/Dictionary.h"
#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

[[noreturn]] void throwMismatch(const char* wanted) {
    throw TypeMismatchException(QStringLiteral("The value cannot be converted to %1").arg(QLatin1String(wanted)));
}

// std::to_chars without a format gives the shortest text that reads back to the same float, so
// 0.1f prints as 0.1 rather than 0.100000001; 32 characters hold any float.
QString singleText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

Value::Value(const QDateTime& date) {
    if (date.isValid()) {
        mData = date;
    }
}

Value::Value(DictionaryPtr dictionary) {
    if (dictionary) {
        mData = std::move(dictionary);
    }
}

Value::Value(const ::FolderItem& item) {
    if (!item.IsNull()) {
        mData = item;
    }
}

bool Value::isNumber() const {
    switch (kind()) {
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
        return true;
    default:
        return false;
    }
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Nil:
        return 0.0;
    case Kind::Int32:
        return std::get<int32_t>(mData);
    case Kind::Int64:
        return static_cast<double>(std::get<int64_t>(mData));
    case Kind::Single:
        return std::get<float>(mData);
    case Kind::Double:
        return std::get<double>(mData);
    case Kind::Currency:
        return std::get<::Currency>(mData).toDouble();
    case Kind::String:
        return leadingDouble(QStringView(std::get<QString>(mData)));
    case Kind::Boolean:
        return std::get<bool>(mData) ? 1.0 : 0.0;
    case Kind::Color:
        return std::get<::Color>(mData).value();
    case Kind::Date:
        // Seconds since the epoch, with the milliseconds as a fraction: 1500 ms gives 1.5.
        return static_cast<double>(std::get<QDateTime>(mData).toMSecsSinceEpoch()) / 1000.0;
    // Dictionary, FolderItem and Other values have no numeric value.
    default:
        throwMismatch("a number");
    }
}

int64_t Value::toInt64() const {
    switch (kind()) {
    case Kind::Int32:
        return std::get<int32_t>(mData);
    case Kind::Int64:
        return std::get<int64_t>(mData);
    default:
        return saturatingInt64(toDouble());
    }
}

int32_t Value::toInt32() const {
    switch (kind()) {
    case Kind::Int32:
        return std::get<int32_t>(mData);
    case Kind::Int64:
        // Clamped rather than truncated: 5000000000 gives 2147483647, not its low 32 bits.
        return static_cast<int32_t>(std::clamp<int64_t>(std::get<int64_t>(mData), INT32_MIN, INT32_MAX));
    case Kind::Color:
        return static_cast<int32_t>(std::get<::Color>(mData).value());
    default:
        return saturatingInt32(toDouble());
    }
}

float Value::toSingle() const {
    // Beyond the Single range the value becomes an infinity rather than undefined behaviour.
    const double value = toDouble();
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    // NaN fails both tests and stays NaN.
    if (value < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

::Currency Value::toCurrency() const {
    switch (kind()) {
    case Kind::Currency:
        return std::get<::Currency>(mData);
    case Kind::Int32:
    case Kind::Int64: {
        // Clamping to max/10000 keeps the multiplication from overflowing: 5 becomes 50000
        // ten-thousandths, that is 5.0000.
        constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 10000;
        return ::Currency::fromTenThousandths(std::clamp(toInt64(), -limit, limit) * 10000);
    }
    default:
        return ::Currency::fromDouble(toDouble());
    }
}

bool Value::toBoolean() const {
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(mData);
    case Kind::String: {
        const QString& text = std::get<QString>(mData);
        // Text is true when it reads "true" in any case, such as "TRUE", or when its leading
        // number is non-zero.
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || leadingDouble(QStringView(text)) != 0;
    }
    default:
        return toDouble() != 0.0;
    }
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::Nil:
        return {};
    case Kind::Int32:
    case Kind::Int64:
        return QString::number(toInt64());
    case Kind::Single:
        return singleText(std::get<float>(mData));
    case Kind::Double:
        return shortestDoubleString(std::get<double>(mData));
    case Kind::Currency:
        return std::get<::Currency>(mData).toText();
    case Kind::Date:
        return std::get<QDateTime>(mData).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Kind::String:
        return std::get<QString>(mData);
    case Kind::Boolean:
        return std::get<bool>(mData) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Color:
        // Eight upper-case hex digits, zero-padded: a colour value of 0xFF00 gives &h0000FF00.
        return QStringLiteral("&h") +
               QString::number(std::get<::Color>(mData).value(), 16).toUpper().rightJustified(8, QLatin1Char('0'));
    default:
        throwMismatch("text");
    }
}

QDateTime Value::toDate() const {
    if (isNil()) {
        return {};
    }
    if (kind() != Kind::Date) {
        throwMismatch("a date");
    }
    return std::get<QDateTime>(mData);
}

::Color Value::toColor() const {
    switch (kind()) {
    case Kind::Nil:
        return {};
    case Kind::Color:
        return std::get<::Color>(mData);
    case Kind::Int32:
    case Kind::Int64:
        // Only the low 32 bits of the integer are kept, so -1 becomes 0xFFFFFFFF.
        return ::Color::fromValue(static_cast<uint32_t>(toInt64()));
    default:
        throwMismatch("a colour");
    }
}

DictionaryPtr Value::toDictionary() const {
    const auto* dictionary = std::get_if<DictionaryPtr>(&mData);
    return dictionary ? *dictionary : nullptr;
}

::FolderItem Value::toFolderItem() const {
    const auto* item = std::get_if<::FolderItem>(&mData);
    return item ? *item : ::FolderItem();
}

bool Value::operator==(const Value& other) const {
    if (kind() != other.kind()) {
        return false;
    }
    switch (kind()) {
    case Kind::Dictionary:
        // Both pointers are non-null here, because a Dictionary kind is only ever stored from a
        // non-null pointer.
        return *toDictionary() == *other.toDictionary();
    // For example, 12:00 UTC and 13:00 at +01:00 are the same moment, yet they compare unequal.
    case Kind::Date:
        // The same moment at the same offset from GMT.
        return toDate() == other.toDate() && toDate().offsetFromUtc() == other.toDate().offsetFromUtc();
    default:
        // Requires the same alternative and equal content; Object alternatives compare by pointer
        // identity only, ignoring the stored type.
        return mData == other.mData;
    }
}
