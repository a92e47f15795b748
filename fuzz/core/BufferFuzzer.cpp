// Drives a Buffer with a stream of operations read from the input and checks it
// against a plain byte vector: every range outside the held bytes must be refused
// with OutOfBoundsException and leave the bytes as they were.
#include "core/Buffer.h"
#include "core/CRC8.h"
#include "platform/RuntimeException.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool empty() const { return mPosition >= mSize; }
    uint8_t byte() { return empty() ? 0 : mData[mPosition++]; }
    // Small numbers mostly, with now and then a negative or a huge one.
    int32_t number() {
        const uint8_t kind = byte();
        if (kind < 0xF0) {
            return byte();
        }
        // Otherwise the next four bytes are read most significant first, and the cast makes any
        // value from 0x80000000 up negative: FF FF FF FF gives -1 and 7F FF FF FF gives
        // 2147483647. A kind byte below 0xF0 (240 of its 256 values) gives just the next byte, 0
        // to 255.
        const uint32_t wide =
            uint32_t(byte()) << 24 | uint32_t(byte()) << 16 | uint32_t(byte()) << 8 | byte();
        return static_cast<int32_t>(wide);
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

// Aborting makes the fuzzer keep this input as a finding.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The sum is taken in 64 bits, so an offset and a length both near INT32_MAX cannot overflow. A
// zero length at offset equal to the size is in range.
bool inRange(const std::vector<char>& model, int64_t offset, int64_t length) {
    return offset >= 0 && length >= 0 && offset + length <= static_cast<int64_t>(model.size());
}

// Callers reach this only for ranges that inRange accepts.
QByteArray slice(const std::vector<char>& model, int64_t offset, int64_t length) {
    return QByteArray(model.data() + offset, static_cast<qsizetype>(length));
}

// Runs one operation on both; `expectRefusal` says whether the range is outside.
template <typename Operation> void expect(bool expectRefusal, Operation&& operation) {
    // Any exception other than OutOfBoundsException is not caught here and leaves the fuzz target.
    try {
        operation();
        check(!expectRefusal);
    } catch (const OutOfBoundsException&) {
        check(expectRefusal);
    }
}

void step(Input& in, Buffer& buffer, std::vector<char>& model) {
    // Both numbers are read for every operation, even ones that use neither.
    const uint8_t op = in.byte() % 7;
    const int32_t a = in.number();
    const int32_t b = in.number();
    switch (op) {
    case 0: {
        QByteArray bytes;
        // A negative `a` gives a non-positive remainder, so nothing is appended. For example, a =
        // 70 appends 6 bytes, taken from the input after `a` and `b`.
        for (int32_t i = 0; i < a % 64; ++i) {
            bytes.append(static_cast<char>(in.byte()));
        }
        buffer.Append(bytes);
        model.insert(model.end(), bytes.begin(), bytes.end());
        break;
    }
    case 1:
        expect(!inRange(model, a, 1), [&] { check(buffer.UInt8Value(a) == uint8_t(model[a])); });
        break;
    case 2:
        // The expected value reads the two bytes high byte first.
        expect(!inRange(model, a, 2),
               [&] { check(buffer.UInt16Value(a) == (uint8_t(model[a]) << 8 | uint8_t(model[a + 1]))); });
        break;
    case 3:
        expect(!inRange(model, a, b), [&] { check(buffer.AsMemoryBlock(a, b) == slice(model, a, b)); });
        break;
    case 4:
        expect(!inRange(model, a, b), [&] { check(buffer.crc(a, b) == CRC8::OneWire(slice(model, a, b))); });
        break;
    case 5:
        // `b` is passed as read, whatever its sign. The text may not run past the bytes from `a`
        // to the end.
        expect(!inRange(model, a, 0),
               [&] { check(buffer.CString(a, b).size() <= int64_t(model.size()) - a); });
        break;
    case 6:
        // Only a negative length is refused. A length that runs past the end is expected to stop
        // at the end, as `end` does below: with 10 bytes, a = 8 and b = 5 removes 2.
        expect(!inRange(model, a, 0) || b < 0, [&] {
            buffer.Remove(a, b);
            const int64_t end = std::min<int64_t>(int64_t{a} + b, model.size());
            model.erase(model.begin() + a, model.begin() + end);
        });
        break;
    }
    // This is checked after refused operations too, so a refusal must leave the size unchanged.
    check(buffer.Size() == static_cast<int32_t>(model.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Buffer buffer;
    std::vector<char> model;
    while (!in.empty()) {
        step(in, buffer, model);
    }
    // Once the input runs out, the whole content must match the model byte for byte.
    check(buffer.AsMemoryBlock(0, buffer.Size()) == slice(model, 0, model.size()));
    return 0;
}
