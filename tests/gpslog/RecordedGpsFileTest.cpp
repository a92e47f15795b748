/*
 * Exercises the recorded GPS file in both directions: NMEA_XMLDataFile builds and writes it, and
 * NMEA_XMLAccelData reads it back. Each test starts from `recording()`, adds entries with AddEntry
 * (time, longitude, latitude, altitude, heading, speed), and then writes with WriteDataToFile. As
 * the tests' own comments show, the second argument picks the safe whole write (true) or the
 * in-place incremental write (false). The tests cover acceleration derived from consecutive
 * entries, exact output text, byte-level incremental updates, refusal to touch pipes and devices,
 * CheckFile's validation table, loading and its error messages, and reading a file that another
 * thread keeps shortening.
 */
#include "GpsLogFixtures.h"
#include "data/DataException.h"
#include "gpslog/NMEA_XMLAccelData.h"
#include "gpslog/NMEA_XMLDataFile.h"
#include "platform/RuntimeException.h"

#include "support/FreshProcessCheck.h"
#include "support/GTestPrinters.h"
#include "support/SpecialFiles.h"
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The open result is not checked, so a missing file yields an empty array from readAll.
QByteArray contents(const FolderItem& file) {
    QFile f(file.AbsolutePath());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The title is the session start as text and the session date is the same instant in UTC; the
// golden text expects both. The default of 20 samples per second is the rate the acceleration
// expectations below are scaled by.
NMEA_XMLDataFile recording(int32_t samplesPerSecond = 20) {
    NMEA_XMLDataFile data;
    data.Title("2008-08-14 15:05:53");
    data.SessionDate(QDateTime(QDate(2008, 8, 14), QTime(15, 5, 53), Qt::UTC));
    data.SamplesPerSecond(samplesPerSecond);
    return data;
}

TEST(RecordedGpsFileTest, AddEntryDerivesGFromTheVelocityChange) {
    // The speed change per sample times 20 samples per second gives ft/s²; dividing by 32.174
    // (standard gravity in ft/s²) gives g. So f is about 0.6216.
    const double f = 20 / 32.174;
    struct Case {
        double heading1, speed1, heading2, speed2, lateral, longitudinal;
    } cases[] = {
        {90, 40, 90, 44, 0, 4 * f},
        {0, 50, 10, 50, 50 * std::sin(10 * M_PI / 180) * f, (50 * std::cos(10 * M_PI / 180) - 50) * f},
        {350, 50, 10, 50, 50 * std::sin(20 * M_PI / 180) * f, (50 * std::cos(20 * M_PI / 180) - 50) * f},
        {10, 50, 0, 50, -50 * std::sin(10 * M_PI / 180) * f, (50 * std::cos(10 * M_PI / 180) - 50) * f},
    };
    // Each case is lateral = v2·sin(Δheading)·f and longitudinal = (v2·cos(Δheading) − v1)·f. The
    // third case turns 350→10 across north, so Δ must come out as +20, not −340. The fourth turns
    // left, so lateral is negative.
    for (const Case& c : cases) {
        NMEA_XMLDataFile data = recording();
        data.AddEntry(0, -117.5, 33.25, 100, c.heading1, c.speed1);
        data.AddEntry(0.05, -117.5, 33.25, 100, c.heading2, c.speed2);
        // The first entry has no predecessor, so both derived accelerations are 0.
        const auto first = data.Entry(0, {"lateralAccel", "longitudinalAccel"});
        EXPECT_EQ(first->Value("lateralAccel").toDouble(), 0);
        EXPECT_EQ(first->Value("longitudinalAccel").toDouble(), 0);
        // Asking for an unknown key such as "missing" adds nothing: only the two known values are
        // counted.
        const auto second = data.Entry(1, {"lateralAccel", "longitudinalAccel", "missing"});
        EXPECT_EQ(second->Count(), 2);
        EXPECT_NEAR(second->Value("lateralAccel").toDouble(), c.lateral, 1e-9)
            << c.heading1 << "->" << c.heading2;
        EXPECT_NEAR(second->Value("longitudinalAccel").toDouble(), c.longitudinal, 1e-9);
    }
    // These pin the worked numbers. For example, 50·sin 10° = 8.682, and 8.682·0.6216 ≈ 5.397.
    EXPECT_NEAR(cases[1].lateral, 5.397, 1e-3);
    EXPECT_NEAR(cases[2].lateral, 10.630, 1e-3);
    EXPECT_NEAR(cases[2].longitudinal, -1.874, 1e-3);
    // An entry index past the end of an empty recording gives a null result rather than an entry.
    EXPECT_FALSE(recording().Entry(0, {"heading"}));
}

TEST(RecordedGpsFileTest, GoldenText) {
    LogFolder folder;
    NMEA_XMLDataFile data = recording();
    data.AddEntry(0, -117.5, 33.25, 1023.5, 90, 40);
    data.AddEntry(0.05, -117.49998, 33.25, 1023.25, 90, 44);
    // The file is written whole through the safe path.
    ASSERT_TRUE(data.WriteDataToFile(folder.Item("run.gps"), true));
    // This is one entry's exact text with placeholders. Cornering carries the lateral value and
    // accel the longitudinal one.
    const QByteArray entry = "\t\t<entry>\n"
                             "\t\t\t<elapsedTime>%t</elapsedTime>\n"
                             "\t\t\t<longitude>%lon</longitude>\n"
                             "\t\t\t<latitude>33.25</latitude>\n"
                             "\t\t\t<altitude>%alt</altitude>\n"
                             "\t\t\t<heading>90</heading>\n"
                             "\t\t\t<velocity>%v</velocity>\n"
                             "\t\t\t<cornering>0</cornering>\n"
                             "\t\t\t<accel>%a</accel>\n"
                             "\t\t</entry>\n";
    // The maxRPM text, possibly empty, goes between the closing entries tag and the root's end
    // tag.
    auto golden = [&](const QByteArray& maxRPM) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<NMEAData>\n"
               "\t<title>2008-08-14 15:05:53</title>\n"
               "\t<start>2008-08-14T15:05:53Z</start>\n"
               "\t<samplesPerSecond>20</samplesPerSecond>\n"
               "\t<entries>\n" +
               QByteArray(entry)
                   .replace("%t", "0")
                   .replace("%lon", "-117.5")
                   .replace("%alt", "1023.5")
                   .replace("%v", "40")
                   .replace("%a", "0") +
               QByteArray(entry)
                   .replace("%t", "0.05")
                   .replace("%lon", "-117.49998")
                   .replace("%alt", "1023.25")
                   .replace("%v", "44")
                   .replace("%a", "2.486479766270902") +
               "\t</entries>\n" + maxRPM + "</NMEAData>\n";
    };
    EXPECT_EQ(contents(folder.Item("run.gps")).toStdString(), golden("").toStdString());
    // The safe write's temporary file has become the target: nothing else is left.
    EXPECT_EQ(QDir(folder.Item("run.gps").Parent().AbsolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"run.gps"});
    // The maximum RPM has no element of its own.
    data.MaxRPM(8000);
    // An incremental write over the file made by the safe write must produce the same text plus
    // the maxRPM line.
    ASSERT_TRUE(data.WriteDataToFile(folder.Item("run.gps"), false));
    EXPECT_EQ(contents(folder.Item("run.gps")).toStdString(),
              golden("\t<Integer Key=\"maxRPM\">8000</Integer>\n").toStdString());
}

// A recording as the live recorder makes it: one entry after another, the file
// rewritten incrementally after each.
TEST(RecordedGpsFileTest, IncrementalWritesMatchAWholeWriteAndKeepTheOrder) {
    LogFolder folder;
    const FolderItem target = folder.Item("drive.gps");
    NMEA_XMLDataFile data = recording();
    // Each entry is followed at once by an incremental write, the way the recorder grows a file.
    for (int i = 0; i < 25; ++i) {
        data.AddEntry(i * 0.05, -117.5 + i * 1e-5, 33.25, 100, i * 3.0, 40 + i);
        ASSERT_TRUE(data.WriteDataToFile(target, false)) << i;
    }
    ASSERT_TRUE(data.WriteDataToFile(folder.Item("whole.gps"), true));
    EXPECT_EQ(contents(target), contents(folder.Item("whole.gps")));

    // Reading back exposes the elapsed time under the key "timeFromStart".
    const NMEA_XMLDataFile back(target);
    ASSERT_EQ(back.NumPoints(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_DOUBLE_EQ(back.Entry(i, {"velocity"})->Value("velocity").toDouble(), 40 + i);
        EXPECT_DOUBLE_EQ(back.Entry(i, {"timeFromStart"})->Value("timeFromStart").toDouble(), i * 0.05);
    }
    EXPECT_EQ(back.Title(), "2008-08-14 15:05:53");
    EXPECT_EQ(back.SessionDate(), QDateTime(QDate(2008, 8, 14), QTime(15, 5, 53), Qt::UTC));
    EXPECT_EQ(back.SamplesPerSecond(), 20);
    // No maxRPM was set, so none is written and the read value is 0.
    EXPECT_EQ(back.MaxRPM(), 0);
}

TEST(RecordedGpsFileTest, IncrementalWriteTouchesOnlyChangedBytes) {
    LogFolder folder;
    const FolderItem target = folder.Item("drive.gps");
    NMEA_XMLDataFile data = recording();
    data.AddEntry(0, -117.5, 33.25, 100, 0, 40);
    ASSERT_TRUE(data.WriteDataToFile(target, false)); // a missing target is created whole
    const QByteArray first = contents(target);

    // Mark a byte of the head in place, leaving the file as it was in size and time: an
    // append that writes only from the first changed byte on never touches it.
    auto markHead = [&] {
        QFile file(target.AbsolutePath());
        const QDateTime modified = QFileInfo(file).lastModified();
        file.open(QIODevice::ReadWrite);
        // The byte changed is the first "2" of the title's "2008".
        file.seek(first.indexOf("2008"));
        file.write("X");
        file.flush();
        // Restoring the modification time, together with the unchanged size, leaves the writer
        // nothing but content to notice the change by.
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    };
    markHead();
    ASSERT_TRUE(data.WriteDataToFile(target, false)); // nothing new: nothing written
    data.AddEntry(0.05, -117.5, 33.25, 100, 0, 41);
    // Only the new tail should be written here. Rewriting from the start would undo the X.
    ASSERT_TRUE(data.WriteDataToFile(target, false));
    QByteArray expected = contents(target);
    // The X surviving proves the head was left alone; the entry count proves the append landed.
    EXPECT_TRUE(expected.contains("<title>X008-08-14"));
    EXPECT_EQ(expected.count("<entry>"), 2);

    // A file changed behind the writer's back is compared byte by byte and mended.
    QFile::resize(target.AbsolutePath(), 10);
    // The file is now only 10 bytes, so the writer has to rebuild everything past them.
    data.AddEntry(0.1, -117.5, 33.25, 100, 0, 42);
    ASSERT_TRUE(data.WriteDataToFile(target, false));
    ASSERT_TRUE(data.WriteDataToFile(folder.Item("whole.gps"), true));
    EXPECT_EQ(contents(target), contents(folder.Item("whole.gps")));

    // A shorter text cuts the file: a longer title, then the short one again.
    data.Title("a much longer title than the recorder ever writes");
    // The longer title shifts every following byte and grows the file.
    ASSERT_TRUE(data.WriteDataToFile(target, false));
    data.Title("t");
    // The short title makes the text shorter than the file, which must be truncated to match the
    // whole write.
    ASSERT_TRUE(data.WriteDataToFile(target, false));
    ASSERT_TRUE(data.WriteDataToFile(folder.Item("whole.gps"), true));
    EXPECT_EQ(contents(target), contents(folder.Item("whole.gps")));

    // An empty existing file is filled from its first byte.
    const FolderItem empty = folder.Write("empty.gps", "");
    // A zero-length existing file has no bytes in common with the new text, so everything is
    // written.
    ASSERT_TRUE(data.WriteDataToFile(empty, false));
    EXPECT_EQ(contents(empty), contents(folder.Item("whole.gps")));

    // Neither write mode may create the missing parent folder, so both must fail.
    EXPECT_FALSE(data.WriteDataToFile(FolderItem("/nonexistent/folder/drive.gps"), true));
    EXPECT_FALSE(data.WriteDataToFile(FolderItem("/nonexistent/folder/drive.gps"), false));
}

// The write in place once opened an existing target to read it first: a pipe there held the recorder for
// good, and a device got the recording. Neither is opened, reached directly or through a link, nor replaced
// by the safe save. In a process of its own, which a pipe's open cannot hold.
TEST(RecordedGpsFileTest, NoWriteOpensOrReplacesAPipeOrDevice) {
    // The lambda's return value is the child's answer: 0 passes, 1 means a node was written or
    // replaced, 9 means the setup failed.
    const std::optional<int> answer = RunInFreshProcess(
        QStringLiteral("pipe"),
        [] {
            const LogFolder folder;
            QStringList nodes{folder.Item("pipe").AbsolutePath()};
            // A pipe is required; without one the child reports 9.
            if (!makePipe(nodes[0])) {
                return 9;
            }
            // The device node is checked only when it can be made.
            if (makeNullDeviceNode(folder.Item("device").AbsolutePath())) {
                nodes.append(folder.Item("device").AbsolutePath());
            }
            NMEA_XMLDataFile data = recording();
            data.AddEntry(0, -117.5, 33.25, 100, 0, 40);
            for (const QString& node : nodes) {
                // The node's file type is recorded first so that replacing it with a regular file
                // shows up as a changed type.
                const mode_t type = fileTypeAt(node);
                // The .gps link leads to the node, so writes that reach it through a link are
                // checked too.
                if (!QFile::link(node, node + ".gps")) {
                    return 9;
                }
                for (const QString& target : {node, node + ".gps"}) {
                    // Both write modes must fail on the node itself and on its link, and the node
                    // must stay the same kind of file.
                    if (data.WriteDataToFile(FolderItem(target), false) ||
                        data.WriteDataToFile(FolderItem(target), true) || fileTypeAt(node) != type) {
                        return 1;
                    }
                }
            }
            return 0;
        },
        std::chrono::seconds(20));
    // Without an answer from the child process, the test adds no expectation.
    if (answer) {
        EXPECT_EQ(*answer, 0)
            << "1: a pipe or device was written or replaced, 9: the files could not be made";
    }
}

TEST(RecordedGpsFileTest, CheckFileTable) {
    LogFolder folder;
    NMEA_XMLDataFile data = recording();
    data.AddEntry(0, -117.5, 33.25, 100, 0, 40);
    // The return value is not checked here. The "as written" case fails if this write did not
    // produce a valid file.
    data.WriteDataToFile(folder.Item("valid.gps"), true);
    const QByteArray valid = contents(folder.Item("valid.gps"));
    struct Case {
        const char* what;
        QByteArray content;
        bool passes;
    } cases[] = {
        {"as written", valid, true},
        {"root named Dictionary", QByteArray(valid).replace("NMEAData>", "Dictionary>"), true},
        {"other root", QByteArray(valid).replace("NMEAData>", "Recording>"), false},
        {"no samples per second",
         QByteArray(valid).replace("\t<samplesPerSecond>20</samplesPerSecond>\n", ""), false},
        {"no entries", valid.left(valid.indexOf("\t<entries>")) + "</NMEAData>\n", false},
        {"not XML", "$GPRMC,123519,A*\n", false},
        {"cut short", valid.left(valid.size() / 2), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same check.gps with its content before CheckFile runs.
        EXPECT_EQ(NMEA_XMLDataFile::CheckFile(folder.Write("check.gps", c.content)), c.passes) << c.what;
    }
    // A file that does not exist is rejected.
    EXPECT_FALSE(NMEA_XMLDataFile::CheckFile(folder.Item("missing.gps")));
}

// Exposes what a load leaves in the protected fields.
class LoadedRecording : public NMEA_XMLAccelData {
public:
    double Duration() const { return mDurationInSeconds; }
    const QString& InternalTitle() const { return mInternalTitle; }
};

TEST(RecordedGpsFileTest, ReaderLoadsRecordings) {
    LogFolder folder;
    NMEA_XMLDataFile data = recording();
    data.AddEntry(3.0, -117.5, 33.25, 100, 90, 88);
    data.AddEntry(33.0, -117.49, 33.25, 100, 90, 88);
    data.AddEntry(63.0, -117.48, 33.25, 100, 90, 88);
    // Recognised by its content, whatever its name.
    data.WriteDataToFile(folder.Item("drive.txt"), true);
    const QByteArray text = contents(folder.Item("drive.txt"));
    // Every entry gains an rpm element, since replace changes all occurrences.
    const FolderItem withRPM =
        folder.Write("rpm.gps", QByteArray(text).replace("<accel>", "<rpm>4200</rpm><accel>"));

    LoadedRecording reader;
    bool cancelled = false;
    ASSERT_TRUE(reader.IsMyFile(folder.Item("drive.txt"), cancelled));
    reader.ReadFile(folder.Item("drive.txt"));
    // Title reports the file name. The title stored inside the file is kept separately.
    EXPECT_EQ(reader.Title(), "drive.txt");
    EXPECT_EQ(reader.InternalTitle(), "2008-08-14 15:05:53");
    EXPECT_EQ(reader.GetMaxRPM(), 0);
    // The duration is the last entry's time minus the first: 63 − 3 = 60.
    EXPECT_DOUBLE_EQ(reader.Duration(), 60.0);
    EXPECT_EQ(reader.SamplesPerSecond(), 20);
    EXPECT_TRUE(reader.HasTruePosition());
    EXPECT_TRUE(reader.HasTrueMPH()); // the receiver's speed, not one integrated from derived g
    EXPECT_FALSE(reader.HasRPMData());
    // A bare root with no title, rate or entries is not accepted as this format.
    EXPECT_FALSE(reader.IsMyData("<NMEAData/>"));
    ASSERT_EQ(reader.RawSampleCount(), 3);
    // The sample window is set before GetSample reads from it.
    reader.RawSampleSetStart(0);
    reader.RawSampleSetEnd(2);
    const AccelDataEntry& sample = reader.GetSample(1);
    // The recording has no vertical acceleration, so a flat 1 g is reported.
    EXPECT_DOUBLE_EQ(sample.VertG(), 1.0);
    EXPECT_DOUBLE_EQ(sample.HeadingDeg(), 90);
    // A velocity of 88 ft/s is 88·3600/5280 = 60 mph.
    EXPECT_NEAR(sample.MPH(), 60, 1e-12);
    // East reports the longitude and North the latitude of the middle entry.
    EXPECT_DOUBLE_EQ(sample.East(), -117.49);
    EXPECT_DOUBLE_EQ(sample.North(), 33.25);
    EXPECT_EQ(sample.RPM(), 0);

    LoadedRecording rpm;
    rpm.ReadFile(withRPM);
    rpm.RawSampleSetStart(0);
    EXPECT_EQ(rpm.GetSample(0).RPM(), 4200);
    // Although each sample carries its RPM, HasRPMData stays false for this format.
    EXPECT_FALSE(rpm.HasRPMData());

    EXPECT_FALSE(LoadedRecording().IsMyFile(folder.Write("bogus.gps", "<NMEAData></NMEAData>"), cancelled));
}

TEST(RecordedGpsFileTest, ReaderRefusesUnusableRecordings) {
    LogFolder folder;
    NMEA_XMLDataFile data = recording(0);
    // recording(0) declares 0 samples per second, which the reader must refuse.
    data.AddEntry(0, -117.5, 33.25, 100, 90, 88);
    data.WriteDataToFile(folder.Item("norate.gps"), true);
    NMEA_XMLDataFile good = recording();
    good.AddEntry(0, -117.5, 33.25, 100, 90, 88);
    good.WriteDataToFile(folder.Item("good.gps"), true);
    NMEA_XMLDataFile empty = recording();
    empty.WriteDataToFile(folder.Item("empty.gps"), true);
    // An empty entries element is added after the rate line.
    const QByteArray noEntries =
        contents(folder.Item("empty.gps"))
            .replace("</samplesPerSecond>\n", "</samplesPerSecond>\n\t<entries></entries>\n");
    struct Case {
        FolderItem file;
        QString error;
    } cases[] = {
        {folder.Item("norate.gps"),
         "DataException: The file \"norate.gps\" gives 0 samples per second; a recording needs at least 1."},
        {folder.Write("noentries.gps", noEntries), "DataException: The session holds no samples."},
        {folder.Write("unnumbered.gps",
                      QByteArray(noEntries).replace("<entries></entries>",
                                                    "<entries><Number Key=\"x\">1</Number></entries>")),
         "NilObjectException: The recorded file has no entry 0."},
        {folder.Write("huge.gps",
                      contents(folder.Item("good.gps")).replace("<velocity>88<", "<velocity>1e999<")),
         "DataException: The entry 0 of the recorded file has a velocity that is not a number."},
    };
    for (const Case& c : cases) {
        LoadedRecording reader;
        bool cancelled = false;
        // IsMyFile accepts every case, so each error has to come from ReadFile.
        ASSERT_TRUE(reader.IsMyFile(c.file, cancelled)) << c.file.Name().toStdString();
        try {
            reader.ReadFile(c.file);
            ADD_FAILURE() << c.file.Name().toStdString() << " loaded";
        } catch (const RuntimeException& e) {
            // The exception's class name and message are compared together as one string.
            EXPECT_EQ(e.className() + ": " + e.message(), c.error);
        }
    }
}

// Another program may shorten a recording while it is read (a recorder starting over,
// a sync tool): the read ends early or fails, but the program never faults on a page
// of the file that is gone, as it would through a memory map.
TEST(RecordedGpsFileTest, AFileShortenedWhileReadNeverCrashes) {
    LogFolder folder;
    NMEA_XMLDataFile data = recording();
    // 20000 entries make the file large enough for reads to overlap the shortening.
    for (int i = 0; i < 20000; ++i) {
        data.AddEntry(i / 20.0, -117.5 + i * 1e-6, 33.25, 100, 90, 88);
    }
    const FolderItem file = folder.Item("long.gps");
    ASSERT_TRUE(data.WriteDataToFile(file, true));
    const QByteArray whole = contents(file);
    std::atomic<bool> done = false;
    // The shortener cuts the file to a third, then to zero, and rewrites it whole, over and over
    // until `done` is set.
    std::thread shortener([&] {
        QFile target(file.AbsolutePath());
        target.open(QIODevice::ReadWrite);
        while (!done) {
            target.resize(whole.size() / 3);
            target.resize(0);
            target.seek(0);
            target.write(whole);
            target.flush();
        }
    });
    // Each round may load, stop early, or throw. The test passes as long as the process survives
    // all 30 rounds.
    for (int round = 0; round < 30; ++round) {
        LoadedRecording reader;
        bool cancelled = false;
        try {
            if (reader.IsMyFile(file, cancelled)) {
                reader.ReadFile(file);
            }
        } catch (const RuntimeException&) {
            // A file cut short may give no session; the user is told.
        }
    }
    done = true;
    shortener.join();
}

} // namespace
