#pragma once

#include <QString>
#include <QStringView>

// A value and the time (seconds from the session start) at which it occurred:
// a session maximum.
class InfoPoint {
public:
    InfoPoint() = default;
    // The time comes first.
    InfoPoint(double time, double data) : data(data), time(time) {}

    // The value in dataFormat, "@", the time in timeFormat (number patterns as
    // FormatNumber takes them): ("0.000", "0.00") gives "0.512@3.25".
    QString AsString(QStringView dataFormat, QStringView timeFormat) const;

    double data = 0.0;
    double time = 0.0;
};
