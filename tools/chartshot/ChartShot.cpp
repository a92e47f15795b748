// Renders the chart views of the session window for one or more session files into PNG pictures:
//     chart_shot <output folder> <session file>...
// Each file gives "<name>.png" (and "<name>-chooser.png" with the pointer on a strip label): the playback
// bar, the three-strip chart and the g-g plot at the playback time (a third of the way in), and the zoom
// slider under them, as the session window lays them out. Run it with QT_SCALE_FACTOR=2 for the pictures at
// 200 %. The first session found is the current one of a combined picture "compare.png" of all files.

#include "SessionChartOwner.h"
#include "app/BundleResources.h"
#include "charts/SliderThumbs.h"

#include "analysis/SessionEntry.h"
#include "app/ReaderRegistry.h"
#include "charts/G_GCircleCanvas.h"
#include "charts/MiniSlider.h"
#include "charts/PlayController.h"
#include "charts/StripCanvas.h"
#include "core/IntRect.h"
#include "platform/FolderItem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

namespace {

std::shared_ptr<SessionEntry> readSession(const QString& path) {
    bool cancelled = false;
    std::unique_ptr<AccelData> data = ReaderRegistry::Standard().GetFileAccelDataObject(
        FolderItem(QFileInfo(path).absoluteFilePath()), cancelled);
    if (!data) {
        return nullptr;
    }
    std::shared_ptr<AccelData> shared(std::move(data));
    const bool located = shared->HasTruePosition();
    auto entry = std::make_shared<SessionEntry>(shared, 400, 400, located);
    entry->GetSamples(); // waits for the first build
    return entry;
}

// The lower part of a session window with its chart panel open.
class ChartPanel : public QWidget {
public:
    explicit ChartPanel(SessionChartOwner& owner)
        : mBar(new PlayController(this)), mStrip(new StripCanvas(this)), mPlot(new G_GCircleCanvas(this)),
          mZoom(new MiniSlider(this)) {
        setAutoFillBackground(true);
        resize(800, 290);
        mBar->setGeometry(20, 8, 760, 16);
        mStrip->setGeometry(0, 36, 576, 225);
        mPlot->setGeometry(575, 36, 225, 225);
        mZoom->setGeometry(17, 270, 80, 16);
        owner.attach(*mStrip);
        owner.attach(*mPlot);
        mStrip->CacheImage = true;
        mStrip->Open();
        mBar->SetEndTime(owner.EndTime());
        mBar->SetCurTime(owner.time);
        mZoom->SetMinimum(100);
        mZoom->SetMaximum(800);
        mZoom->SetValue(250);
    }

    // Moves the pointer onto the middle strip's label, which offers the quantity chooser there.
    void hoverMiddleLabel() {
        const IntRect label = mStrip->StripNameAreas().at(1);
        mStrip->Content()->events().MouseMove(label.left + 2, label.top + 2);
    }

private:
    PlayController* mBar;
    StripCanvas* mStrip;
    G_GCircleCanvas* mPlot;
    MiniSlider* mZoom;
};

// The panel, and the panel with the chooser shown as "<target>-chooser.png".
bool renderPanel(SessionChartOwner& owner, const QString& target) {
    owner.time = std::round(owner.EndTime() / 3 * 20) / 20;
    ChartPanel panel(owner);
    panel.show();
    QApplication::processEvents();
    if (!panel.grab().save(target + QStringLiteral(".png"))) {
        return false;
    }
    panel.hoverMiddleLabel();
    QApplication::processEvents();
    return panel.grab().save(target + QStringLiteral("-chooser.png"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SliderThumbs::SetProgramPictures([] { return BundleResources::Shared().SliderThumbPictures(); });
    QTextStream err(stderr);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        err << "usage: chart_shot <output folder> <session file>...\n";
        return 2;
    }
    const QDir out(args[1]);
    QDir().mkpath(out.path());
    SessionChartOwner all;
    int failures = 0;
    for (const QString& path : args.mid(2)) {
        std::shared_ptr<SessionEntry> session = readSession(path);
        if (!session) {
            err << "not a session: " << path << "\n";
            ++failures;
            continue;
        }
        SessionChartOwner one;
        one.sessions = {session};
        const QString target = out.filePath(QFileInfo(path).completeBaseName());
        failures += renderPanel(one, target) ? 0 : 1;
        all.sessions.push_back(session);
    }
    if (all.sessions.size() > 1) {
        all.stripNames = {QStringLiteral("Speed"), QStringLiteral("Total G"), QStringLiteral("Vertical")};
        failures += renderPanel(all, out.filePath(QStringLiteral("compare"))) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
