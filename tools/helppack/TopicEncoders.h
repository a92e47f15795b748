#pragma once

#include "help/StyledText.h"

#include <QByteArray>
#include <QString>

// The two topic-text formats the help window reads, written from styled runs.
namespace TopicEncoders {

// "ZQstH001" and the Base64 of the styled-run record.
QString StyledRuns(const StyledText& text);
// An RTF document with a font table, a colour table and one group per run.
QString Rtf(const StyledText& text);
// The gzip compression of bytes.
QByteArray Gzip(const QByteArray& bytes);

} // namespace TopicEncoders
