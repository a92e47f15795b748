#pragma once

#include <QString>

#include <cstdint>

// A fixed-point money value in ten-thousandths, so that four decimal places survive
// every conversion exactly.
class Currency {
public:
    constexpr Currency() = default;

    static constexpr Currency fromTenThousandths(int64_t tenThousandths) {
        Currency currency;
        currency.mTenThousandths = tenThousandths;
        return currency;
    }
    // Rounded to the nearest ten-thousandth; beyond the range it saturates, NaN gives 0.
    static Currency fromDouble(double value);

    constexpr int64_t tenThousandths() const { return mTenThousandths; }
    double toDouble() const { return static_cast<double>(mTenThousandths) / 10000.0; }

    // "-" for a negative value, the whole part, "." and exactly four digits: "-1.2500", "0.0500".
    QString toText() const;

    constexpr bool operator==(const Currency&) const = default;

private:
    int64_t mTenThousandths = 0;
};
