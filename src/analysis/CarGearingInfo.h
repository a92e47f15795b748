#pragma once

#include "platform/Dictionary.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// A car's drivetrain and tyres: gear ratios, final drive and tyre size, enough to give
// the road speed in a gear for an engine speed. Each record has a unique identifier,
// fixed when it is made, by which sessions remember their car.
class CarGearingInfo {
public:
    double finalDrive = 0.0;
    std::vector<double> gearRatios; // first gear first
    QString name;
    double tireAspect = 0.0;        // percent of the width
    double tireWheelDiameter = 0.0; // rim, inches
    double tireWidth = 0.0;         // millimetres

    // A record with that name, a new identifier, no ratios and all numbers 0.
    explicit CarGearingInfo(const QString& name);
    // The ratios, final drive and tyre of `source` under a new name and a new identifier.
    CarGearingInfo(const CarGearingInfo& source, const QString& newName);
    // A record from its dictionary form. Raises KeyNotFoundException without "name" and
    // NilObjectException when "gear" is not a dictionary.
    explicit CarGearingInfo(const Dictionary& dictionary);
    // Records share no identifier: copy with a new name instead.
    CarGearingInfo(const CarGearingInfo&) = delete;
    CarGearingInfo& operator=(const CarGearingInfo&) = delete;

    // Keys "name", "id", "gear" (nested, "1".."n", zero ratios left out), "finaldrive",
    // "tirewidth", "tireaspect", "wheeldia" (each only when not zero).
    DictionaryPtr AsDictionary() const;
    // A name, at least one ratio, and no zero among the ratios, final drive and tyre numbers.
    bool isValid() const;
    // Road speed in mph at `rpm` in `gear` (first gear is 1); 0 for a gear the car lacks.
    double MPHInGear(double rpm, int32_t gear) const;
    const QString& uniqueID() const { return mUniqueID; }

    // The four built-in cars, each new with a new identifier.
    static std::vector<std::shared_ptr<CarGearingInfo>> Defaults();

private:
    CarGearingInfo(const QString& name, const std::vector<double>& ratios, double finalDrive,
                   double tireWidth, double tireAspect, double wheelDiameter);

    // 16 hexadecimal digits: 8 from the date and time, 8 random.
    static QString NewUniqueID();

    QString mUniqueID;
};
