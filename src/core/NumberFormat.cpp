/*
 * Formats numbers through a parsed pattern: parsePattern splits off the literal prefix and suffix
 * and counts the digit places, then FormatNumber renders the absolute value with the total
 * decimals, trims optional trailing zeros, pads and groups the whole part, and adds the sign and
 * literal text.
 */
#include "core/NumberFormat.h"

#include <cmath>

namespace {

bool isPatternChar(QChar c) {
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

struct Pattern {
    QStringView prefix;
    QStringView suffix;
    bool explicitSign = false; // a "+" right before the digits: the sign is always shown
    int minWholeDigits = 0;
    int requiredDecimals = 0;
    int optionalDecimals = 0;
    bool grouped = false;
    bool hasDecimals() const { return requiredDecimals + optionalDecimals > 0; }
};

// The pattern span runs from the first to the last pattern character, and text outside it is
// literal; a pattern with no pattern character gives an empty span, hence one whole digit and no
// decimals.
Pattern parsePattern(QStringView text) {
    Pattern p;
    qsizetype first = 0;
    while (first < text.size() && !isPatternChar(text[first])) {
        ++first;
    }
    qsizetype last = text.size();
    while (last > first && !isPatternChar(text[last - 1])) {
        --last;
    }
    p.prefix = text.first(first);
    if (p.prefix.endsWith(u'+')) {
        p.prefix.chop(1);
        p.explicitSign = true;
    }
    p.suffix = text.sliced(last);
    bool inDecimals = false;
    for (QChar c : text.sliced(first, last - first)) {
        if (c == u'.') {
            inDecimals = true;
        } else if (inDecimals && c == u'0') {
            ++p.requiredDecimals;
        } else if (inDecimals && c == u'#') {
            ++p.optionalDecimals;
        } else if (inDecimals) {
            continue; // grouping has no meaning among the decimals
        } else if (c == u'0') {
            ++p.minWholeDigits;
        } else if (c == u',') {
            p.grouped = true;
        }
    }
    if (!p.hasDecimals() && p.minWholeDigits == 0) {
        p.minWholeDigits = 1;
    }
    return p;
}

QString groupThousands(const QString& digits) {
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before every digit that has a multiple of three digits after it: "1234567"
        // gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += u',';
        }
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

QString FormatNumber(double value, QStringView patternText) {
    const Pattern p = parsePattern(patternText);
    if (!std::isfinite(value)) {
        return p.prefix.toString() + QString::number(value) + p.suffix.toString();
    }
    const int decimals = p.requiredDecimals + p.optionalDecimals;
    // Rounding happens here, once, at the full decimal count: 2.5 under "#.0#" renders "2.50"
    // before the trimming below gives "2.5".
    QString whole = QString::number(std::fabs(value), 'f', decimals);
    QString fraction;
    if (decimals > 0) {
        const qsizetype point = whole.indexOf(u'.');
        fraction = whole.sliced(point + 1);
        whole.truncate(point);
    }
    // Tested before the trim below, while the fraction still holds every rounded digit.
    const bool isZero = whole == u"0" && fraction.count(u'0') == fraction.size();
    while (fraction.size() > p.requiredDecimals && fraction.endsWith(u'0')) {
        fraction.chop(1);
    }
    if (whole == u"0" && p.minWholeDigits == 0) {
        whole.clear();
    }
    if (whole.size() < p.minWholeDigits) {
        whole.prepend(QString(p.minWholeDigits - whole.size(), u'0'));
    }
    if (p.grouped) {
        whole = groupThousands(whole);
    }
    QString text = p.prefix.toString();
    if (value < 0 && !isZero) {
        text += u'-';
    } else if (p.explicitSign) {
        text += u'+';
    }
    text += whole;
    if (!fraction.isEmpty()) {
        text += u'.' + fraction;
    }
    return text + p.suffix.toString();
}
