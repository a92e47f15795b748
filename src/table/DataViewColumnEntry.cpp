/*
 * Builds one column entry of the data table and keeps its width at or above the column's minimum.
 * The public constructors all delegate, in the end, to the private one, which checks both
 * justifications. Each public constructor then fills the four title and sample texts, and the
 * one-text form also sets a minimum width. The layout later places the column with setWidth.
 */
#include "table/DataViewColumnEntry.h"

#include <algorithm>

namespace {

// Anything but left, centre or right counts as centre.
int32_t validJustification(int32_t justification) {
    // An out-of-range value such as 5 or -2 fails the test and comes back as kCenter. Callers can
    // therefore pass any integer.
    return justification >= DataViewColumnEntry::kLeft && justification <= DataViewColumnEntry::kRight
               ? justification
               : DataViewColumnEntry::kCenter;
}

} // namespace

DataViewColumnEntry::DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification)
    : index(code), mDataJustification(validJustification(dataJustification)),
      mJustification(validJustification(titleJustification)) {}

// The one text fills all four title and sample slots. The minimum width is set only after
// delegating, so it is the only form that raises the floor above 0.
DataViewColumnEntry::DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification,
                                         const QString& text, int32_t minimumWidth)
    : DataViewColumnEntry(code, titleJustification, dataJustification, text, text, text, text) {
    mMinimumWidth = minimumWidth;
}

DataViewColumnEntry::DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification,
                                         const QString& title, const QString& sample)
    : DataViewColumnEntry(code, titleJustification, dataJustification, title, title, sample, sample) {}

DataViewColumnEntry::DataViewColumnEntry(int32_t code, int32_t titleJustification, int32_t dataJustification,
                                         const QString& title, const QString& abbrevTitle, const QString& sample,
                                         const QString& abbrevSample)
    : DataViewColumnEntry(code, titleJustification, dataJustification) {
    text = title;
    abbrevText = abbrevTitle;
    measureText = sample;
    abbrevMeasureText = abbrevSample;
}

void DataViewColumnEntry::setWidth(int32_t width) {
    // A measured 20 against a minimum of 24 gives 24. Without a minimum, only negative widths are
    // raised, to 0.
    mWidth = std::max(width, mMinimumWidth);
}
