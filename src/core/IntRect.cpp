#include "core/IntRect.h"

namespace {

// Int32 sums and differences wrap instead of overflowing into undefined behaviour.
int32_t wrappingSum(int64_t a, int64_t b) {
    return static_cast<int32_t>(a + b);
}

// Whether v lies in [start, start + extent), computed without overflow.
bool inSpan(int32_t v, int32_t start, int32_t extent) {
    const int64_t offset = int64_t{v} - start;
    return offset >= 0 && offset < extent;
}

} // namespace

int32_t IntRect::right() const {
    return wrappingSum(left, width);
}

int32_t IntRect::bottom() const {
    return wrappingSum(top, height);
}

void IntRect::setRight(int32_t r) {
    width = wrappingSum(r, -int64_t{left});
}

void IntRect::setBottom(int32_t b) {
    height = wrappingSum(b, -int64_t{top});
}

bool IntRect::ContainsXY(int32_t x, int32_t y) const {
    return inSpan(x, left, width) && inSpan(y, top, height);
}
