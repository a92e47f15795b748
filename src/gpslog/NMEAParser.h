#pragma once

#include "gpslog/NMEASentence.h"

#include <QByteArrayView>
#include <QDate>
#include <optional>
#include <vector>

// Turns one line of an NMEA 0183 log into a sentence dictionary. Stateless: a parse
// depends only on its arguments; `todayUtc` stands for "now" where a sentence has
// no date (GGA and the logger's MQGGA and MQQTM) and gives the century of RMC years.
namespace NMEAParser {

enum UnitType : int32_t { kUnitsFeet = 0, kUnitsMetres = 1 };

// Which sentence supplies speed and heading in the file being read; the caller
// starts it at kCalcFromPositions and keeps it across the lines of one file.
enum CalcLevelType : int32_t { kCalcFromPositions = 0, kCalcFromRMC = 1, kCalcFromQTM = 2 };

// Which sentences a caller wants as dictionaries: all, or only those that may carry a
// speed and a course (a log reader keeps nothing else). Leaving out the others saves
// reading their values; a sentence too short for its parser still raises either way.
enum class Wanted { kEverySentence, kMotionSentences };

// Nothing when the line is not a valid sentence or not one this parser reads.
// A valid sentence with fewer fields than its parser reads raises
// OutOfBoundsException. The logger's MQGGG and MQVTG return nothing and merge their
// values into the last element of `earlier` when it is the record they continue.
std::optional<NMEASentence> ParseLine(QByteArrayView line, UnitType units, std::vector<NMEASentence>& earlier,
                                      CalcLevelType& calcLevel, QDate todayUtc,
                                      Wanted wanted = Wanted::kEverySentence);

// The text between "$" and "*" of a framed line: text before the first "$" is
// dropped, and a line ending in "*" and two characters must carry the right
// checksum, while one ending in a bare "*" has none. Nothing for a line that is not
// framed, fails its checksum or has an empty body.
std::optional<QByteArrayView> FramedBody(QByteArrayView line);

// Great-circle distance from the first position to the second (feet or metres by
// `units`, 0 for any other unit value), and in `heading` the initial bearing in
// radians clockwise from north, between -pi and pi.
double DistAndHeadingBetweenPoints(double lat1, double lon1, double lat2, double lon2, UnitType units,
                                   double& heading);

} // namespace NMEAParser
