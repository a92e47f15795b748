#include "map/MapCanvas.h"

#include "MapTestSupport.h"
#include "app/ReaderRegistry.h"
#include "core/widgets/DblBfrCanvas.h"
#include "support/ScopedPrefs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QToolButton>

namespace {

struct RealCase {
    const char* name;
    QString path;
    bool hasPositions;
};

std::shared_ptr<AccelData> readSession(const QString& path) {
    bool cancelled = false;
    return std::shared_ptr<AccelData>(
        ReaderRegistry::Standard().GetFileAccelDataObject(FolderItem(path), cancelled));
}

// Share of the map's pixels in a colour near the given one.
double shareNear(const QImage& image, const QColor& color) {
    int hits = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            hits += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                                std::abs(c.blue() - color.blue()) <
                            24
                        ? 1
                        : 0;
        }
    }
    return static_cast<double>(hits) / (image.width() * image.height());
}

// The map of a tutorial session and of a real 20-minute drive: the track fills the
// drawing area, the car marker shows, and (with VELMORA_MAP_SHOTS set to a folder) the
// whole control is saved as a picture to look at, at the screen's scale.
TEST(RealDataMapTest, TutorialAndRealDriveDrawAVisibleTrackWithItsMarker) {
    mapTestApp();
    ScopedPrefs prefs;
    const RealCase cases[] = {
        {"tutorial", QStringLiteral(VELMORA_SOURCE_DIR "/resources/files/Advanced Review Tutorial.grr"),
         false},
        {"nmea-drive", QStringLiteral(VELMORA_REALDATA_DIR "/nmea/josm_2008-08-14_drive_20min.nmea"), true},
    };
    for (const RealCase& c : cases) {
        const std::shared_ptr<AccelData> data = readSession(c.path);
        ASSERT_NE(data, nullptr) << c.name;
        MapRig rig(makeEntry(data, c.hasPositions), FolderItem(c.path));
        rig.map->Resize(520, 360);
        const double end = rig.entry->GetLastPoint()->time;
        rig.provider.markerTime = end * 0.4;
        rig.provider.current = rig.map.get();
        for (const double zoom : {100.0, 200.0}) {
            rig.map->SetZoom(zoom);
            rig.map->CenterOnPoint(rig.entry->GetTimePoint(rig.provider.markerTime)->AsPoint2D());
            const QImage area = rig.render();
            EXPECT_GT(1.0 - shareNear(area, Qt::white), 0.03) << c.name << " at " << zoom;
            EXPECT_GT(shareNear(area, QColor(0xFF, 0xFF, 0x40)), 0.0) << c.name << ": the car marker";
            EXPECT_EQ(rig.map->ShowRealLocation()->isHidden(), !c.hasPositions) << c.name;
            const QString shots = qEnvironmentVariable("VELMORA_MAP_SHOTS");
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                rig.map->grab().save(QStringLiteral("%1/map-%2-zoom%3-scale%4.png")
                                         .arg(shots, c.name)
                                         .arg(zoom)
                                         .arg(rig.map->devicePixelRatioF()));
            }
        }
    }
}

} // namespace
