#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

// What the lines of a text file show of it as an NMEA 0183 log, for the log reader: whether they are
// sentences at all (such a file is a log, never delimited text for the import's columns), and why a log of
// sentences gives no fix, told in the user's words.
namespace NMEALogSurvey {

// True when most of the file's first hundred lines that are not blank hold a sentence: a "$", a sentence name
// of letters and digits (talker and type, or a maker's own), and its fields. A receiver's comment header
// does not outweigh them. Reads only the file's head, from the device's current position.
bool HoldsSentences(QIODevice& file);

// Why the log gives no fix, naming the sentences its fixes are read from, for the file named `name`: its
// fixes are of another talker ($GNRMC), it has no RMC sentences, its $GPRMC sentences carry no correct
// checksum or no valid fix. Nothing when none of these is the cause. Reads the whole device from its
// current position.
std::optional<QString> WhyNoFix(QIODevice& file, const QString& name);

// True for the name of another talker's RMC sentence ("GNRMC", "GLRMC"; any letter case): the fixes of a
// receiver that writes it are not read.
bool IsAnotherTalkersRMC(QByteArrayView name);

// What the user is told of fixes that are only in another talker's RMC sentences (`rmcNames`, "$GNRMC"), of
// a `source` ("log", "receiver"): "it reads a GPS log's fixes from the GPS talker's $GPRMC sentences, and
// this log has none: its fixes are in $GNRMC sentences. Set the receiver to write $GPRMC sentences."
QString FixesOfAnotherTalker(const QString& source, const QStringList& rmcNames);

// The items as the messages list them: "A", "A and B", "A, B and C".
QString Listed(const QStringList& items);

} // namespace NMEALogSurvey
