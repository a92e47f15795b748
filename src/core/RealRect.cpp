/*
 * Each integer accessor floors its field through IFloor, so a left of -0.5 gives -1.
 */
#include "core/RealRect.h"

#include "core/IntegerMath.h"

int32_t RealRect::iHeight() const {
    return IntegerMath::IFloor(height);
}

int32_t RealRect::iLeft() const {
    return IntegerMath::IFloor(left);
}

int32_t RealRect::iTop() const {
    return IntegerMath::IFloor(top);
}

int32_t RealRect::iWidth() const {
    return IntegerMath::IFloor(width);
}
