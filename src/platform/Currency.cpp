#include "platform/Currency.h"

#include "platform/IntegerConversion.h"

#include <cmath>

Currency Currency::fromDouble(double value) {
    return fromTenThousandths(saturatingInt64(std::round(value * 10000.0)));
}

QString Currency::toText() const {
    // Magnitude in unsigned arithmetic so that the most negative value has one too.
    const uint64_t magnitude =
        mTenThousandths < 0 ? 0 - static_cast<uint64_t>(mTenThousandths) : static_cast<uint64_t>(mTenThousandths);
    QString text = mTenThousandths < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 10000);
    text += QLatin1Char('.');
    text += QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    return text;
}
