/*
 * Chooses the screen geometry the chart panel animation reads: a Qt-backed one that lists each
 * screen's available area and asks WindowExt for the bottom border, or whatever a caller has
 * installed.
 */
#include "window/ScreenGeometry.h"

#include "core/widgets/WindowExt.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class QtScreenGeometry final : public ScreenGeometry {
public:
    std::vector<QRect> AvailableAreas() const override {
        std::vector<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens()) {
            areas.push_back(screen->availableGeometry());
        }
        return areas;
    }
    int BottomBorder(const QWidget& window) const override { return WindowExt::BottomBorder(&window); }
};

const ScreenGeometry* sInstalled = nullptr;

} // namespace

const ScreenGeometry& ScreenGeometry::current() {
    // Built on the first call and kept for the rest of the program.
    static const QtScreenGeometry qtScreens;
    return sInstalled ? *sInstalled : qtScreens;
}

void ScreenGeometry::install(const ScreenGeometry* geometry) {
    sInstalled = geometry;
}
