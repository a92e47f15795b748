#pragma once

#include <QRect>

#include <vector>

class QWidget;

// What the chart panel animation needs of the screens: their available areas (the screen less panels and
// docks) in the system's order, and the height of a window frame's bottom border. The program asks Qt; tests
// install fixed answers.
class ScreenGeometry {
public:
    virtual ~ScreenGeometry() = default;
    virtual std::vector<QRect> AvailableAreas() const = 0;
    virtual int BottomBorder(const QWidget& window) const = 0;

    // The installed geometry; Qt's screens until something else is installed.
    static const ScreenGeometry& current();
    // Installs geometry (nullptr: Qt's again); the caller keeps it alive while installed.
    static void install(const ScreenGeometry* geometry);
};
