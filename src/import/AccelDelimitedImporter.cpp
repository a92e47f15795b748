/*
 * Reads accelerometer columns out of delimited text. The role table built here names the roles,
 * their preference keys and the roles OK needs; ReadData runs the shared time pass and then reads
 * each kept row's values.
 */
#include "import/AccelDelimitedImporter.h"

#include "import/DelimitedText.h"

AccelDelimitedImporter::AccelDelimitedImporter()
    : ColumnRoleStrategy({QStringLiteral("Accelerometer"),
                          {QString(), "Time", "RPM", "MPH", "Lat. Accel", "Long. Accel"},
                          {"TimeColumn", "RPMColumn", "MPHColumn", "LatAccelColumn", "LongAccelColumn"},
                          QStringLiteral("AccelerationPrefs"),
                          {"LatAccelColumn", "LongAccelColumn", "MPHColumn", "RPMColumn", "TimeColumn"},
                          {{Time}, {LatAccel}, {LongAccel}},
                          false}) {}

void AccelDelimitedImporter::ReadData(const DelimitedText& text, int32_t firstRow,
                                      ImportSeries& series) const {
    series.Reserve(static_cast<size_t>(text.RowsFrom(firstRow)), HasColumn(RPM), HasColumn(MPH));
    // AppendTimedRows returns the index of the first time it added, and each index leads back to
    // its file row. RPM and speed are pushed only when mapped, while lateral and longitudinal get
    // one value per time.
    for (size_t i = AppendTimedRows(text, firstRow, series); i < series.times.size(); ++i) {
        const int32_t row = Row(series, i);
        if (HasColumn(RPM)) {
            series.rpms.push_back(WholeNumber(text, row, RPM));
        }
        if (HasColumn(MPH)) {
            series.mphs.push_back(Number(text, row, MPH));
        }
        series.lateral.push_back(Number(text, row, LatAccel));
        series.longitudinal.push_back(Number(text, row, LongAccel));
    }
}
