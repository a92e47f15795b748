#pragma once

#include <cstdint>

// A column of the data table, and a cell of a row, is named by four ASCII characters held in a signed 32-bit
// integer, the first character in the most significant byte: "time" is 0x74696D65.
namespace DataViewColumnCodes {

constexpr int32_t Code(const char (&text)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(text[3])));
}

constexpr int32_t kMark = Code("mark"); // current-row marker
constexpr int32_t kName = Code("name");
constexpr int32_t kRotate = Code("rotn"); // rotation dial
constexpr int32_t kTime = Code("time");
constexpr int32_t kSpeed = Code("spd ");
constexpr int32_t kAccel = Code("accl");
constexpr int32_t kCornering = Code("corn");
constexpr int32_t kTotalG = Code("totG");
constexpr int32_t kRPM = Code("rpm ");
constexpr int32_t kSegmentTime = Code("sTim");
constexpr int32_t kSixtyFoot = Code("60ft");
constexpr int32_t kMaxAccel = Code("macc");
constexpr int32_t kMaxBraking = Code("mbrk");
constexpr int32_t kMaxLeft = Code("mlft");
constexpr int32_t kMaxRight = Code("mrgt");
constexpr int32_t kMaxRPM = Code("mrpm");
constexpr int32_t kBehind = Code("back"); // shown while two or more sessions are compared

static_assert(kTime == 0x74696D65 && kSpeed == 0x73706420);

} // namespace DataViewColumnCodes
