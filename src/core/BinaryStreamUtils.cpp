/*
 * Writes zero bytes in chunks of at most 256 from one static zero array, so no count needs a
 * buffer of its own.
 */
#include "core/BinaryStreamUtils.h"

#include <algorithm>
#include <array>

namespace BinaryStreamUtils {

void WriteZeros(QDataStream& stream, int32_t count) {
    static constexpr std::array<char, 256> kZeros{};
    while (count > 0) {
        const int32_t chunk = std::min<int32_t>(count, kZeros.size());
        stream.writeRawData(kZeros.data(), chunk);
        count -= chunk;
    }
}

} // namespace BinaryStreamUtils
