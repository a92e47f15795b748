#pragma once

#include "core/InfoPoint.h"

#include <QHash>
#include <QString>

#include <cstdint>

// One row of the data table, standing for one session: the finished text of each cell, keyed by the column
// code (DataViewColumnCodes). The setters turn numbers into text, locale-independently; a text is kept whether
// or not its column is shown, so it appears once the column is there.
class DataViewEntry {
public:
    explicit DataViewEntry(const QString& title);

    void SetTitle(const QString& title);
    void SetTime(double seconds);
    void SetSpeed(double mph);
    // Signed: "+0.250" / "-0.250"; otherwise the magnitude with " accel" or " braking".
    void SetAccel(double g, bool isSigned);
    // The magnitude with " right" / " left" ("straight" at zero); short: " R" / " L" and "-------".
    void SetCornering(double g, bool isShort);
    void SetTotalG(double g);
    void SetRPM(int32_t rpm);
    void SetSegmentTime(double seconds);
    // Empty below half a thousandth; otherwise seconds + 0.0005 to three decimals.
    void SetBehind(double seconds);
    void SetSixtyFoot(double seconds, double mph);
    // Blanks the 60-foot cell, for a session whose kept range no longer reaches 60 feet.
    void ClearSixtyFoot();
    void SetMaximums(const InfoPoint& maxAccel, const InfoPoint& maxBraking, const InfoPoint& maxLeft,
                     const InfoPoint& maxRight, const InfoPoint& maxRPM);

    // The text under the code; empty when none was set.
    QString Value(int32_t code) const;

private:
    void SetValue(int32_t code, const QString& text);

    QHash<int32_t, QString> mDictionary;
};
