#pragma once

#include <QDataStream>
#include <cstdint>

namespace BinaryStreamUtils {

// Writes count bytes of value 0 at the stream's position (the zero-filled fields of
// a datafile); a count of 0 or less writes nothing.
void WriteZeros(QDataStream& stream, int32_t count);

} // namespace BinaryStreamUtils
