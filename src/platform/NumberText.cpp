#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of [p, end) that is a decimal number, 0 if none.
qsizetype numericPrefixLength(const char* p, const char* end) {
    const char* q = p;
    if (q < end && (*q == '+' || *q == '-')) {
        ++q;
    }
    const char* digitsStart = q;
    while (q < end && isDigit(*q)) {
        ++q;
    }
    bool anyDigits = q > digitsStart;
    if (q < end && *q == '.') {
        const char* frac = q + 1;
        while (frac < end && isDigit(*frac)) {
            ++frac;
        }
        if (anyDigits || frac > q + 1) {
            anyDigits = true;
            q = frac;
        }
    }
    if (!anyDigits) {
        return 0;
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* exp = q + 1;
        if (exp < end && (*exp == '+' || *exp == '-')) {
            ++exp;
        }
        const char* expDigits = exp;
        while (exp < end && isDigit(*exp)) {
            ++exp;
        }
        if (exp > expDigits) {
            q = exp;
        }
    }
    return q - p;
}

double parsePrefix(const char* p, qsizetype length) {
    if (length == 0) {
        return 0.0;
    }
    // from_chars takes no leading '+'.
    if (*p == '+') {
        ++p;
        --length;
    }
    double value = 0.0;
    const auto result = std::from_chars(p, p + length, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity of the number's sign, too small gives zero.
        const std::string_view digits(p, static_cast<size_t>(length));
        const size_t exponent = digits.find_first_of("eE");
        const bool tooSmall =
            exponent != std::string_view::npos && exponent + 1 < digits.size() && digits[exponent + 1] == '-';
        const bool negative = *p == '-';
        if (tooSmall) {
            return negative ? -0.0 : 0.0;
        }
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

} // namespace

double leadingDouble(QByteArrayView text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p)) {
        ++p;
    }
    return parsePrefix(p, numericPrefixLength(p, end));
}

double leadingDouble(QStringView text) {
    return leadingDouble(QByteArrayView(text.toLatin1()));
}

double leadingFiniteDouble(QByteArrayView text) {
    const double value = leadingDouble(text);
    return std::isfinite(value) ? value : 0.0;
}

double leadingFiniteDouble(QStringView text) {
    return leadingFiniteDouble(QByteArrayView(text.toLatin1()));
}

std::optional<double> leadingNumber(QByteArrayView text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p)) {
        ++p;
    }
    const qsizetype length = numericPrefixLength(p, end);
    if (length == 0) {
        return std::nullopt;
    }
    return parsePrefix(p, length);
}

bool parseWholeDouble(QByteArrayView text, double& value) {
    const QByteArrayView trimmed = text.trimmed();
    const qsizetype length = numericPrefixLength(trimmed.data(), trimmed.data() + trimmed.size());
    if (length == 0 || length != trimmed.size()) {
        return false;
    }
    value = parsePrefix(trimmed.data(), length);
    return true;
}

QByteArray shortestDoubleText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, result.ptr - buffer);
}

QString shortestDoubleString(double value) {
    return QString::fromLatin1(shortestDoubleText(value));
}
