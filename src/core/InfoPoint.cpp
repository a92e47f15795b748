/*
 * Joins the value and its time, each formatted by FormatNumber, with '@'.
 */
#include "core/InfoPoint.h"

#include "core/NumberFormat.h"

QString InfoPoint::AsString(QStringView dataFormat, QStringView timeFormat) const {
    return FormatNumber(data, dataFormat) + u'@' + FormatNumber(time, timeFormat);
}
