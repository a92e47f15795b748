// Draws the session window's data table with three compared sessions, the second one current, and saves it as
// a PNG at the screen's scale.
#include "analysis/ShownSessions.h"
#include "core/InfoPoint.h"
#include "table/DataViewCanvas.h"

#include <QApplication>
#include <QPixmap>

#include <cmath>
#include <cstdio>

namespace {

// The three sessions as the table reads them: the second current, each map turned its own way.
class Shown : public ShownSessions {
public:
    int32_t Count() const override { return 3; }
    int32_t CurrentIndex() const override { return 1; }
    // The table is filled through its setters below rather than from sessions, so Session returns
    // null for every index.
    std::shared_ptr<SessionEntry> Session(int32_t) const override { return nullptr; }
    double PlaybackTime() const override { return 0.0; }
    double EndTime() const override { return 0.0; }
    // Start angles are spread 1.2 apart around zero: rows 0, 1 and 2 get -0.6, 0.6 and 1.8.
    double StartAngle(int32_t row) const override { return row * 1.2 - 0.6; }
};

struct Session {
    const char* title;
    double time, mph, accel, cornering, behind, sixtyFoot, sixtyFootMph;
    int32_t rpm;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_table <picture.png>\n");
        return 2;
    }
    DataViewCanvas table;
    Shown shown;
    // shown is declared in main, so it stays alive for as long as table is used.
    table.SetSessions(&shown);
    const Session sessions[] = {
        {"Quarter mile, Saturday run 1", 7.25, 61.384, 0.412, -0.083, 0.0, 2.104, 38.25, 5820},
        {"Quarter mile, Saturday run 2", 7.25, 58.902, -0.215, 0.0, 0.1874, 2.216, 36.9, 5410},
        {"Autocross practice with a title too long for its column", 7.25, 44.5, 0.0, 0.734, -1.2344, 2.45,
         31.02, 4375},
    };
    for (const Session& s : sessions) {
        table.AddRow(QString::fromUtf8(s.title));
        // The row just added is the last one, so its index is the row count minus one.
        const int32_t row = table.CountRows() - 1;
        table.SetTime(row, s.time);
        table.SetSpeed(row, s.mph);
        table.SetAccel(row, s.accel, false);
        table.SetCornering(row, s.cornering, false);
        // Total g is the length of the longitudinal and lateral pair: 0.412 and -0.083 give about
        // 0.420.
        table.SetTotalG(row, std::hypot(s.accel, s.cornering));
        table.SetRPM(row, s.rpm);
        // Segment time is the run time less 1.5, which is 5.75 for every row.
        table.SetSegmentTime(row, s.time - 1.5);
        table.SetBehind(row, s.behind);
        table.SetSixtyFoot(row, s.sixtyFoot, s.sixtyFootMph);
        // All rows share the same maximum points except the last one, whose second value is the
        // row's RPM plus 400 (6220 for the first row).
        table.SetMaximums(row, InfoPoint(3.1, 0.62), InfoPoint(9.4, 0.81), InfoPoint(5.2, 0.45),
                          InfoPoint(6.75, 0.52), InfoPoint(4.9, s.rpm + 400));
    }
    // The widget is sized to exactly the title and all rows, so the grabbed picture holds the
    // whole table and nothing more.
    table.resize(table.ImageWidth(), table.TitleHeight() + table.CountRows() * table.RowHeight());
    if (!table.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
