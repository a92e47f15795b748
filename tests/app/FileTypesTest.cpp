/*
 * Checks the order in which FileTypes::GetFileTypes lists the file types, with and without a
 * preferred type. It also checks that GetFileOpenTypes turns that list into open-dialog filters,
 * one per type in the same order, followed by a catch-all filter.
 */
#include "app/FileTypes.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Reduces the types to their Name fields so whole orders can be compared in one expectation.
QStringList namesOf(const std::vector<FileType>& types) {
    QStringList names;
    for (const FileType& type : types) {
        names.append(type.Name);
    }
    return names;
}

// The order returned when no preferred type is applied.
const QStringList kListOrder = {"GTechPro RR Datafile",
                                "GTechPro Export",
                                "Edelbrock QuikData Export",
                                "Traqmate File",
                                "g-tac Data Message",
                                "NMEA Datafile",
                                "CSV File"};

} // namespace

TEST(FileTypes, PreferredTypeComesFirst) {
    struct Case {
        Value preferred;
        bool ignoreDefault;
        QStringList expected;
    };
    // No preference, ignoreDefault set to true, or an unknown name all leave the default order. A
    // known name moves to the front, and the others keep their relative order; for example,
    // Traqmate File leaves fourth place and the rest close up behind it.
    const Case cases[] = {
        {Value(), false, kListOrder},
        {Value("CSV File"), true, kListOrder},
        {Value("No Such Type"), false, kListOrder},
        {Value("CSV File"),
         false,
         {"CSV File", "GTechPro RR Datafile", "GTechPro Export", "Edelbrock QuikData Export", "Traqmate File",
          "g-tac Data Message", "NMEA Datafile"}},
        {Value("Traqmate File"),
         false,
         {"Traqmate File", "GTechPro RR Datafile", "GTechPro Export", "Edelbrock QuikData Export",
          "g-tac Data Message", "NMEA Datafile", "CSV File"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferred.toString().toStdString());
        EXPECT_EQ(namesOf(FileTypes::GetFileTypes(c.ignoreDefault, c.preferred)), c.expected);
    }
}

// Any file can be chosen: the reader search decides, and NMEA logs have no fixed extension.
TEST(FileTypes, OpenDialogFiltersAreTheTypesInOrderThenAllFiles) {
    // Each filter reads "Name (*.ext)" in the list's order. Several types share *.csv, and "All
    // files (*)" always comes last.
    EXPECT_EQ(FileTypes::GetFileOpenTypes(FileTypes::GetFileTypes(false, Value("NMEA Datafile"))),
              (QStringList{"NMEA Datafile (*.gps)", "GTechPro RR Datafile (*.grr)", "GTechPro Export (*.csv)",
                           "Edelbrock QuikData Export (*.txt)", "Traqmate File (*.csv)",
                           "g-tac Data Message (*.txt)", "CSV File (*.csv)", "All files (*)"}));
}
