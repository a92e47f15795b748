/*
 * Builds gearing records from a name, from a copy, from fixed built-in values or from their
 * dictionary form, and writes them back to that form. It also checks records and turns an engine
 * speed into road speed. AsDictionary leaves out every number that is zero, and the dictionary
 * reader leaves a field at its default of 0 when its key is absent, so zeros survive a round trip.
 * Every constructor but the dictionary one draws a fresh identifier; that one keeps a stored "id".
 */
#include "analysis/CarGearingInfo.h"

#include "core/MathExtras.h"
#include "platform/IntegerConversion.h"
#include "platform/RuntimeException.h"
#include "platform/Value.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kInchesPerMile = 63360.0;
constexpr double kMillimetrePercentPerInch = 2540.0; // width (mm) × aspect (%) / this = sidewall (in)

const QString kNameKey = QStringLiteral("name");
const QString kIdKey = QStringLiteral("id");
const QString kGearKey = QStringLiteral("gear");
const QString kFinalDriveKey = QStringLiteral("finaldrive");
const QString kTireWidthKey = QStringLiteral("tirewidth");
const QString kTireAspectKey = QStringLiteral("tireaspect");
const QString kWheelDiameterKey = QStringLiteral("wheeldia");

// Tyre width and aspect are whole numbers in the dictionary form.
double wholeNumber(const Value& value) {
    // The value passes through a 32-bit integer conversion, so no fraction of a width or aspect
    // survives the read.
    return saturatingInt32(value.toDouble());
}

void setUnlessZero(Dictionary& dictionary, const QString& key, double value) {
    // Zero is judged by MathExtras::IsZero; such a value gets no key at all, and the dictionary
    // constructor then leaves the field at 0.
    if (!MathExtras::IsZero(value)) {
        dictionary.SetValue(key, value);
    }
}
} // namespace

CarGearingInfo::CarGearingInfo(const QString& name) : name(name), mUniqueID(NewUniqueID()) {}

CarGearingInfo::CarGearingInfo(const CarGearingInfo& source, const QString& newName)
    : finalDrive(source.finalDrive), gearRatios(source.gearRatios), name(newName),
      tireAspect(source.tireAspect), tireWheelDiameter(source.tireWheelDiameter), tireWidth(source.tireWidth),
      mUniqueID(NewUniqueID()) {}

CarGearingInfo::CarGearingInfo(const QString& name, const std::vector<double>& ratios, double finalDrive,
                               double tireWidth, double tireAspect, double wheelDiameter)
    : finalDrive(finalDrive), gearRatios(ratios), name(name), tireAspect(tireAspect),
      tireWheelDiameter(wheelDiameter), tireWidth(tireWidth), mUniqueID(NewUniqueID()) {}

CarGearingInfo::CarGearingInfo(const Dictionary& dictionary) : name(dictionary.Value(kNameKey).toString()) {
    // A stored identifier is kept so that sessions that remember this car by it still find it;
    // only a record without one gets a new identifier.
    mUniqueID = dictionary.HasKey(kIdKey) ? dictionary.Value(kIdKey).toString() : NewUniqueID();
    if (dictionary.HasKey(kGearKey)) {
        const DictionaryPtr gears = dictionary.Value(kGearKey).toDictionary();
        if (!gears) {
            throw NilObjectException(
                QStringLiteral("The gear ratios of \"%1\" are not a dictionary").arg(name));
        }
        // Positions 1 to the number of entries; a missing position is a ratio of 0.
        for (int position = 1; position <= gears->Count(); ++position) {
            gearRatios.push_back(gears->Lookup(QString::number(position), 0.0).toDouble());
        }
    }
    if (dictionary.HasKey(kFinalDriveKey)) {
        finalDrive = dictionary.Value(kFinalDriveKey).toDouble();
    }
    if (dictionary.HasKey(kWheelDiameterKey)) {
        tireWheelDiameter = dictionary.Value(kWheelDiameterKey).toDouble();
    }
    if (dictionary.HasKey(kTireWidthKey)) {
        tireWidth = wholeNumber(dictionary.Value(kTireWidthKey));
    }
    if (dictionary.HasKey(kTireAspectKey)) {
        tireAspect = wholeNumber(dictionary.Value(kTireAspectKey));
    }
}

DictionaryPtr CarGearingInfo::AsDictionary() const {
    DictionaryPtr dictionary = Dictionary::Create();
    dictionary->SetValue(kNameKey, name);
    dictionary->SetValue(kIdKey, mUniqueID);
    if (!gearRatios.empty()) {
        DictionaryPtr gears = Dictionary::Create();
        for (size_t i = 0; i < gearRatios.size(); ++i) {
            // Stored under i + 1, so the first ratio sits at "1", the position the dictionary
            // constructor starts reading from.
            setUnlessZero(*gears, QString::number(i + 1), gearRatios[i]);
        }
        dictionary->SetValue(kGearKey, gears);
    }
    setUnlessZero(*dictionary, kFinalDriveKey, finalDrive);
    setUnlessZero(*dictionary, kTireWidthKey, tireWidth);
    setUnlessZero(*dictionary, kTireAspectKey, tireAspect);
    setUnlessZero(*dictionary, kWheelDiameterKey, tireWheelDiameter);
    return dictionary;
}

bool CarGearingInfo::isValid() const {
    if (name.isEmpty() || gearRatios.empty()) {
        return false;
    }
    // A zero final drive, like a zero ratio below, would be a divisor of zero in MPHInGear.
    for (const double number : {finalDrive, tireWidth, tireAspect, tireWheelDiameter}) {
        if (MathExtras::IsZero(number)) {
            return false;
        }
    }
    for (const double ratio : gearRatios) {
        if (MathExtras::IsZero(ratio)) {
            return false;
        }
    }
    return true;
}

double CarGearingInfo::MPHInGear(double rpm, int32_t gear) const {
    // Gears count from 1, so gear 1 reads gearRatios[0]; gear 0, negative gears and gears past the
    // last ratio give 0 mph instead of reading outside the vector.
    if (gear < 1 || static_cast<size_t>(gear) > gearRatios.size()) {
        return 0.0;
    }
    const double ratio = gearRatios[static_cast<size_t>(gear) - 1];
    // The sidewall is width × aspect / 2540 inches, counted twice. A 245/35 tyre on an 18-inch rim
    // is 18 + 2 × 3.376 = 24.752 inches across. At 6000 rpm with ratio 1.0 and final drive 3.538,
    // that gives 6000 / 3.538 × 60 × (24.752 × π / 63360) ≈ 125 mph.
    const double tireDiameter =
        tireWheelDiameter + 2.0 * (tireWidth * tireAspect / kMillimetrePercentPerInch);
    // Wheel revolutions per minute × 60 minutes × tyre circumference / inches per mile.
    return ((rpm / ratio) / finalDrive) * 60.0 * (tireDiameter * kPi / kInchesPerMile);
}

std::vector<std::shared_ptr<CarGearingInfo>> CarGearingInfo::Defaults() {
    // The four records share these ratios, the final drive and the rim size, and differ only in
    // tyre width and aspect.
    const std::vector<double> ratios{3.794, 2.324, 1.624, 1.271, 1.0, 0.794};
    constexpr double kFinalDrive = 3.538;
    constexpr double kWheelDiameter = 18.0;
    struct Tyre {
        const char* name;
        double width;
        double aspect;
    };
    const Tyre tyres[] = {{"2003-2008 Nissan 350Z 6MT-245/35-18", 245, 35},
                          {"2003-2008 Nissan 350Z 6MT-275/35-18", 275, 35},
                          {"2003-2008 Nissan 350Z 6MT-285/30-18", 285, 30},
                          {"2003-2008 Nissan 350Z 6MT-295/30-18", 295, 30}};
    std::vector<std::shared_ptr<CarGearingInfo>> cars;
    for (const Tyre& tyre : tyres) {
        // Built with new because this constructor is private, and std::make_shared cannot reach
        // it.
        cars.push_back(std::shared_ptr<CarGearingInfo>(new CarGearingInfo(
            QString::fromUtf8(tyre.name), ratios, kFinalDrive, tyre.width, tyre.aspect, kWheelDiameter)));
    }
    return cars;
}

QString CarGearingInfo::NewUniqueID() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // The stamp holds year, month and day in the decimal places above the last two digits. Those
    // two digits hold the seconds since the hour, taken modulo 100. The stamp is then written as 8
    // zero-padded hexadecimal digits.
    const qint64 stamp = date.year() * 1000000LL + date.month() * 10000 + date.day() * 100 +
                         (time.minute() * 60 + time.second()) % 100;
    QRandomGenerator* random = QRandomGenerator::global();
    // Two 16-bit draws are joined into 32 random bits for the last 8 digits; these bits alone tell
    // apart records made in the same second.
    const quint32 noise = (random->bounded(65536u) << 16) | random->bounded(65536u);
    return QStringLiteral("%1%2")
        .arg(static_cast<quint32>(stamp), 8, 16, QLatin1Char('0'))
        .arg(noise, 8, 16, QLatin1Char('0'))
        .toUpper();
}
