#pragma once

#include <QString>
#include <QStringView>

// Formats a number with a number pattern, locale-independently:
//   '0' in the whole part: a digit always shown ("0000" of 42 gives "0042");
//   '#' in the whole part: a digit shown only when the number needs it;
//   ',' in the whole part: thousands are grouped with ",";
//   '.' then '0' / '#': that many decimals, the '#' ones dropped when they are
//   trailing zeros ("0.00" of 3.256 gives "3.26", "#.0#" of 2.5 gives "2.5").
// A pattern without decimals shows at least one whole digit ("#" of 0 gives "0");
// one with decimals and no '0' before the point leaves a zero whole part out
// ("#.00" of 0.5 gives ".50"). A "+" right before the first pattern character
// shows the sign of every number, "+" for zero and above ("+0.000" of -0.25 gives
// "-0.250", of 0.25 "+0.250"). Other text before the first and after the last pattern
// character is copied as it stands. Rounding is to the nearest shown digit, and a
// negative number that rounds to zero loses its sign.
QString FormatNumber(double value, QStringView pattern);
