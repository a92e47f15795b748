#include "map/PictureBands.h"

#include "analysis/HelperThreads.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace {

// A lower or smaller band costs more to hand over than its drawing takes: a strip that a scroll brings into
// view is drawn by one thread.
constexpr int32_t kLeastBandRows = 64;
constexpr qint64 kLeastBandPixels = 64 * 1024;

// The threads that draw bands beside the calling one, made on first use and joined at exit.
HelperThreads& bandThreads() {
    static HelperThreads threads(PictureBands::kMostBands - 1);
    return threads;
}

// A band's rows of the picture as an image of their own over the picture's memory, and its painter, whose
// coordinates are the picture's view pixels.
struct BandPainter {
    BandPainter(QImage& picture, uchar* bits, const QRect& band)
        : rows(bits + qsizetype(band.top() * picture.devicePixelRatio()) * picture.bytesPerLine(),
               picture.width(), qRound(band.height() * picture.devicePixelRatio()), picture.bytesPerLine(),
               picture.format()) {
        rows.setDevicePixelRatio(picture.devicePixelRatio());
        g.begin(&rows);
        g.translate(0, -band.top());
    }

    QImage rows;
    QPainter g;
};

// How many bands are still being drawn, and the first exception one of them raised.
struct Completion {
    std::mutex mutex;
    std::condition_variable finished;
    int pending = 0;
    std::exception_ptr error;

    void Expect() {
        std::lock_guard lock(mutex);
        ++pending;
    }
    void Finish(std::exception_ptr raised) {
        std::lock_guard lock(mutex);
        if (raised && !error) {
            error = raised;
        }
        --pending;
        finished.notify_all();
    }
    void WaitForAll() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return pending == 0; });
    }
};

} // namespace

int PictureBands::MachineBands() {
    static const int bands = std::clamp(QThread::idealThreadCount(), 1, kMostBands);
    return bands;
}

std::vector<QRect> PictureBands::BandsOf(const QImage& picture, const QRect& part, int mostBands) {
    const qreal ratio = picture.devicePixelRatio();
    const auto byPixels = static_cast<int>(qint64(part.width()) * part.height() / kLeastBandPixels);
    const int count = ratio == std::floor(ratio)
                          ? std::min({mostBands, kMostBands, part.height() / kLeastBandRows, byPixels})
                          : 1;
    if (count <= 1) {
        return {part};
    }
    std::vector<QRect> bands;
    for (int k = 0; k < count; ++k) {
        const int32_t top = part.top() + part.height() * k / count;
        const int32_t bottom = part.top() + part.height() * (k + 1) / count;
        bands.emplace_back(part.left(), top, part.width(), bottom - top);
    }
    return bands;
}

void PictureBands::Paint(QImage& picture, const QRect& part, const SetUp& setUp, const Draw& draw,
                         int mostBands) {
    const std::vector<QRect> bands = BandsOf(picture, part, mostBands);
    if (bands.size() == 1) {
        QPainter g(&picture);
        setUp(g, part);
        draw(g, part);
        return;
    }
    uchar* bits = picture.bits();
    if (!bits) {
        return; // a shared picture that could not be copied to be drawn on
    }
    // Painters are made, set up and ended here; only the drawing runs on the other threads.
    std::deque<BandPainter> painters;
    for (const QRect& band : bands) {
        setUp(painters.emplace_back(picture, bits, band).g, band);
    }
    // Shared with the jobs, so that their last signal never touches this frame.
    const auto completion = std::make_shared<Completion>();
    std::exception_ptr own;
    for (size_t k = 1; k < bands.size() && !own; ++k) {
        QPainter& g = painters[k].g;
        const QRect band = bands[k];
        completion->Expect();
        try {
            bandThreads().Run([&draw, &g, band, completion] {
                std::exception_ptr raised;
                try {
                    draw(g, band);
                } catch (...) {
                    raised = std::current_exception();
                }
                completion->Finish(raised);
            });
        } catch (...) {
            completion->Finish(nullptr);
            own = std::current_exception();
        }
    }
    if (!own) {
        try {
            draw(painters[0].g, bands[0]);
        } catch (...) {
            own = std::current_exception();
        }
    }
    completion->WaitForAll();
    painters.clear();
    if (own || completion->error) {
        std::rethrow_exception(own ? own : completion->error);
    }
}
