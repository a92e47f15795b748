#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Locale-independent number text. Parsing follows the framework rule the program
// relies on: the leading numeric part of the text counts (after leading blanks: a
// sign, digits, a decimal point, an exponent) and a text without one is 0.
// "12.5abc" is 12.5, "  -3" is -3, "abc" and "" are 0. Grouping commas are not part
// of a number: "115,200" is 115.
double leadingDouble(QByteArrayView text);
double leadingDouble(QStringView text);

// The leading number as a field of a device file is read: one too large for a Double
// ("1e999") is no number either, so the result is always finite (0 for none).
double leadingFiniteDouble(QByteArrayView text);
double leadingFiniteDouble(QStringView text);

// The leading number, or none when the text has none (a blank, a word, a comment).
std::optional<double> leadingNumber(QByteArrayView text);

// True and the value when the whole text (blanks trimmed) is one number.
bool parseWholeDouble(QByteArrayView text, double& value);

// Shortest text that reads back as the same Double ("0.1", "1e+100", "-0", "nan", "inf").
QByteArray shortestDoubleText(double value);
QString shortestDoubleString(double value);
