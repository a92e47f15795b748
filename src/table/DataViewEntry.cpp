/*
 * Holds one row of the data table as a text per column code. The row's title is stored under the
 * name code. Each setter formats a number or a pair into the text its column shows and stores it
 * with SetValue. The table reads the texts back through Value while painting and leaves a cell
 * blank when its text is empty. Nothing is kept for the marker or dial columns.
 */
#include "table/DataViewEntry.h"

#include "core/NumberFormat.h"
#include "table/DataViewColumnCodes.h"

#include <cmath>

using namespace DataViewColumnCodes;

namespace {

// The magnitude with the word for its direction; a value neither above nor below zero (NaN included) gives
// the zero text.
QString withDirection(double value, const QString& positive, const QString& negative, const QString& zero) {
    // For example, with the accel words a value of -0.25 formats 0.25 and appends " braking".
    if (value > 0) {
        return FormatNumber(value, u"0.000") + positive;
    }
    if (value < 0) {
        return FormatNumber(-value, u"0.000") + negative;
    }
    return zero;
}

} // namespace

DataViewEntry::DataViewEntry(const QString& title) {
    SetValue(kName, title);
}

void DataViewEntry::SetTitle(const QString& title) {
    SetValue(kName, title);
}

void DataViewEntry::SetTime(double seconds) {
    SetValue(kTime, FormatNumber(seconds, u"0.00"));
}

void DataViewEntry::SetSpeed(double mph) {
    SetValue(kSpeed, FormatNumber(mph, u"0.000"));
}

void DataViewEntry::SetAccel(double g, bool isSigned) {
    // The signed form shows the sign in the number itself. The unsigned form shows the magnitude
    // with " accel" or " braking", and exactly 0 gives "0.000".
    SetValue(kAccel, isSigned ? FormatNumber(g, u"+0.000")
                              : withDirection(g, QStringLiteral(" accel"), QStringLiteral(" braking"),
                                              QStringLiteral("0.000")));
}

void DataViewEntry::SetCornering(double g, bool isShort) {
    // The short form suits narrow columns, using " R" or " L" and a dashed placeholder for zero.
    // The long form uses " right", " left" and "straight".
    SetValue(kCornering, isShort ? withDirection(g, QStringLiteral(" R"), QStringLiteral(" L"),
                                                 QStringLiteral("-------"))
                                 : withDirection(g, QStringLiteral(" right"), QStringLiteral(" left"),
                                                 QStringLiteral("straight")));
}

void DataViewEntry::SetTotalG(double g) {
    SetValue(kTotalG, FormatNumber(g, u"0.000"));
}

void DataViewEntry::SetRPM(int32_t rpm) {
    SetValue(kRPM, FormatNumber(rpm, u"0"));
}

void DataViewEntry::SetSegmentTime(double seconds) {
    SetValue(kSegmentTime, FormatNumber(seconds, u"0.00"));
}

void DataViewEntry::SetBehind(double seconds) {
    // The half-thousandth added to either sign is what users of the "Behind" column know: 1.2344 reads 1.235.
    SetValue(kBehind, std::fabs(seconds) < 0.0005 ? QString() : FormatNumber(seconds + 0.0005, u"0.000"));
}

void DataViewEntry::SetSixtyFoot(double seconds, double mph) {
    SetValue(kSixtyFoot, FormatNumber(seconds, u"0.000") + u'/' + FormatNumber(mph, u"0.000") + QStringLiteral(" MPH"));
}

void DataViewEntry::ClearSixtyFoot() {
    // The empty text makes the painter skip this cell for the row.
    SetValue(kSixtyFoot, QString());
}

void DataViewEntry::SetMaximums(const InfoPoint& maxAccel, const InfoPoint& maxBraking, const InfoPoint& maxLeft,
                                const InfoPoint& maxRight, const InfoPoint& maxRPM) {
    SetValue(kMaxAccel, maxAccel.AsString(u"0.000", u"0.00"));
    SetValue(kMaxBraking, maxBraking.AsString(u"0.000", u"0.00"));
    SetValue(kMaxLeft, maxLeft.AsString(u"0.000", u"0.00"));
    SetValue(kMaxRight, maxRight.AsString(u"0.000", u"0.00"));
    // The RPM maximum uses an integer pattern for its value, while the other four use three
    // decimals. All five share the same second pattern.
    SetValue(kMaxRPM, maxRPM.AsString(u"0", u"0.00"));
}

QString DataViewEntry::Value(int32_t code) const {
    return mDictionary.value(code);
}

void DataViewEntry::SetValue(int32_t code, const QString& text) {
    mDictionary.insert(code, text);
}
