#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// Keeps the memory of a build's result arrays for the next build. A build fills an array taken from
// here and shares it read-only; when its last reader lets go, from whatever thread, the array comes back
// (emptied, its memory kept), so that the next build writes to pages already touched instead of
// allocating and zeroing fresh ones. One array is kept back, the largest; once the recycler is gone,
// arrays let go are freed.
template <class Array> class ArrayRecycler : public std::enable_shared_from_this<ArrayRecycler<Array>> {
public:
    // Made shared: the arrays it hands out find it through a weak reference.
    static std::shared_ptr<ArrayRecycler> Create() {
        return std::shared_ptr<ArrayRecycler>(new ArrayRecycler);
    }

    // An empty array, with the memory of one given back when there is one.
    Array Take() {
        std::lock_guard lock(mMutex);
        Array array = mSpare ? std::move(*mSpare) : Array();
        mSpare.reset();
        return array;
    }

    // Keeps the memory of an array no reader holds (a cancelled build's) for the next Take.
    void GiveBack(Array array) {
        array.clear();
        std::lock_guard lock(mMutex);
        if (!mSpare || mSpare->capacity() < array.capacity()) {
            mSpare = std::move(array);
        }
    }

    // `array` shared read-only; it comes back here when its last reader lets go.
    std::shared_ptr<const Array> Share(Array array) {
        return std::shared_ptr<const Array>(new Array(std::move(array)),
                                            [recycler = this->weak_from_this()](const Array* shared) {
                                                // Made non-const above; no reader is left to see it change.
                                                std::unique_ptr<Array> owned(const_cast<Array*>(shared));
                                                if (const auto self = recycler.lock()) {
                                                    self->GiveBack(std::move(*owned));
                                                }
                                            });
    }

private:
    ArrayRecycler() = default;

    std::mutex mMutex;
    std::optional<Array> mSpare;
};
