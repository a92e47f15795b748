#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of [p, end) that is a decimal number: its length (0 if none) and,
// when the number is exact in a double's arithmetic, its value, so the common short
// field needs no general conversion.
struct NumericPrefix {
    qsizetype length = 0;
    std::optional<double> value;
};

// Powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kLargestExactInteger = uint64_t(1) << 53;
// Up to this many digits the gathered integer cannot overflow (10^19 < 2^64).
constexpr qsizetype kMostGatheredDigits = 19;
// An exponent this large can never give an exact value: stop adding to it.
constexpr int kExponentLimit = 100'000;

// The value of digits x 10^power when both factors are exact doubles: one correctly
// rounded multiplication or division gives the correctly rounded result, which is
// what the general conversion gives as well.
std::optional<double> exactValue(uint64_t digits, qsizetype power, bool negative) {
    const auto maxPower = qsizetype(kExactPowersOfTen.size()) - 1;
    if (digits > kLargestExactInteger || power < -maxPower || power > maxPower) {
        return std::nullopt;
    }
    const double magnitude = power < 0 ? double(digits) / kExactPowersOfTen[size_t(-power)]
                                       : double(digits) * kExactPowersOfTen[size_t(power)];
    return negative ? -magnitude : magnitude;
}

// Moves p past the digits from it, gathering them into `digits`, which wraps silently
// past 19 digits (the caller counts them).
inline const char* gatherDigits(const char* p, const char* end, uint64_t& digits) {
    for (; p < end && isDigit(*p); ++p) {
        digits = digits * 10 + uint64_t(*p - '0');
    }
    return p;
}

inline NumericPrefix scanNumericPrefix(const char* p, const char* end) {
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (q < end && (*q == '+' || *q == '-')) {
        ++q;
    }
    uint64_t digits = 0;
    const char* const integerStart = q;
    q = gatherDigits(q, end, digits);
    const qsizetype integerDigits = q - integerStart;
    qsizetype fractionDigits = 0;
    if (q < end && *q == '.') {
        const char* const fraction = gatherDigits(q + 1, end, digits);
        fractionDigits = fraction - (q + 1);
        if (integerDigits > 0 || fractionDigits > 0) {
            q = fraction;
        }
    }
    if (integerDigits + fractionDigits == 0) {
        return {};
    }
    int exponent = 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* exp = q + 1;
        const bool negativeExponent = exp < end && *exp == '-';
        if (exp < end && (*exp == '+' || *exp == '-')) {
            ++exp;
        }
        const char* expDigits = exp;
        for (; exp < end && isDigit(*exp); ++exp) {
            exponent = std::min(exponent * 10 + (*exp - '0'), kExponentLimit);
        }
        if (exp > expDigits) {
            q = exp;
            exponent = negativeExponent ? -exponent : exponent;
        } else {
            exponent = 0;
        }
    }
    if (integerDigits + fractionDigits > kMostGatheredDigits) {
        return {q - p, std::nullopt};
    }
    return {q - p, exactValue(digits, exponent - fractionDigits, negative)};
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

// The number at the start of the text, after its blanks; none when there is none.
inline std::optional<double> leadingValue(QByteArrayView text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p)) {
        ++p;
    }
    const NumericPrefix number = scanNumericPrefix(p, end);
    if (number.length == 0) {
        return std::nullopt;
    }
    return number.value ? *number.value : parsePrefix(p, number.length);
}

} // namespace

double leadingDouble(QByteArrayView text) {
    return leadingValue(text).value_or(0.0);
}

double leadingDouble(QStringView text) {
    return leadingDouble(QByteArrayView(text.toLatin1()));
}

double leadingFiniteDouble(QByteArrayView text) {
    const double value = leadingValue(text).value_or(0.0);
    return std::isfinite(value) ? value : 0.0;
}

double leadingFiniteDouble(QStringView text) {
    return leadingFiniteDouble(QByteArrayView(text.toLatin1()));
}

std::optional<double> leadingNumber(QByteArrayView text) {
    return leadingValue(text);
}

bool parseWholeDouble(QByteArrayView text, double& value) {
    const QByteArrayView trimmed = text.trimmed();
    const NumericPrefix number = scanNumericPrefix(trimmed.data(), trimmed.data() + trimmed.size());
    if (number.length == 0 || number.length != trimmed.size()) {
        return false;
    }
    value = number.value ? *number.value : parsePrefix(trimmed.data(), number.length);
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
