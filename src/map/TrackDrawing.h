#pragma once

#include "analysis/DataPoint.h"
#include "analysis/SessionEntry.h"
#include "core/Point2D.h"

#include <QColor>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;
struct TrackRuns;

// The track map's drawing routines. They keep no state and leave the painter's pen and
// brush as they found them. Every routine takes a horizontal and a vertical offset, the
// map-picture position that falls on the painter's origin, and draws a point at
// (X - h, Y - v). Where a routine takes `visible` (in the painter's coordinates), it may
// leave out what cannot touch that rectangle; what it draws there is what it would draw
// with everything.
//
// Two track geometries are kept apart on purpose: the whole track lays its ribbon,
// ticks and 60-foot mark across the whole-degree heading (sine and cosine tables), with
// the ribbon's half-width capped at 25 px; a part of the track (the current segment's
// highlight) uses the exact heading, no cap, and clocks its ticks from the part's start.
class TrackDrawing {
public:
    // The two drawing options of the "Application" preferences, read afresh each time:
    // "DefaultShape" ("Trapezoid" or anything else for rectangles) and "DrawSecondMarks".
    // A missing key keeps the default (trapezoids, ticks).
    struct Options {
        bool trapezoid = true;
        bool secondTicks = true;
        static Options FromPrefs();
        friend bool operator==(const Options&, const Options&) = default;
    };

    // Everything: nothing is left out.
    static const QRect kEverywhere;

    // The ribbon's colour for a longitudinal g: dark red under hard braking, pale near 0,
    // dark green under hard acceleration; black for NaN.
    static QColor AccelColor(double g);

    // Ribbon: one quadrilateral per point, filled in its g colour, as wide as its
    // cornering (2 px to each side at 0 g, at most 25 px).
    static void DrawRibbon(std::span<const DataPoint> points, QPainter& g, int32_t h, int32_t v,
                           bool trapezoid, const QRect& visible = kEverywhere);
    // Black path with a tick across it each second (the clock starts at the first point).
    static void DrawPath(std::span<const DataPoint> points, QPainter& g, int32_t h, int32_t v,
                         bool secondTicks, const QRect& visible = kEverywhere);
    // Ribbon, path and the blue 60-foot mark of the session's drawing points.
    static void DrawSession(SessionEntry& entry, QPainter& g, int32_t h, int32_t v, bool trapezoid,
                            bool secondTicks, const QRect& visible = kEverywhere);

    // A session's whole track as DrawSession draws it, taken from the session on the main thread: its drawing
    // points, its 60-foot point and the runs that let a part of the map skip what cannot touch it. Drawing it
    // reads nothing else, so several threads may draw parts of one picture from it at once.
    class WholeTrack {
    public:
        WholeTrack(SessionEntry& entry, int32_t h, int32_t v, const Options& options);
        ~WholeTrack();
        void Draw(QPainter& g, const QRect& visible = kEverywhere) const;

    private:
        SessionEntry::PointArrayPtr mPoints;
        std::optional<DataPoint> mSixtyFoot;
        std::shared_ptr<const TrackRuns> mRuns;
        int32_t mH = 0;
        int32_t mV = 0;
        Options mOptions;
    };

    // Index of the point a part that starts at fromTime begins with: a binary search that
    // stops at a point within `tolerance` of fromTime, else where the search ends.
    static size_t FirstPartIndex(std::span<const DataPoint> points, double fromTime, double tolerance);
    // The points from FirstPartIndex up to the last one not after toTime, drawn like the
    // whole track (exact heading, no width cap, ticks from floor(fromTime)), and the
    // 60-foot mark when its time lies in [fromTime, toTime].
    static void DrawPart(std::span<const DataPoint> points, double samplesPerSecond,
                         const std::optional<DataPoint>& sixtyFoot, QPainter& g, int32_t h, int32_t v,
                         double fromTime, double toTime, const Options& options,
                         const QRect& visible = kEverywhere);

    // A part of a session's track as DrawPart draws it, taken from the session and the preferences on the
    // main thread: its drawing reads nothing else, so several threads may draw it at once.
    class TrackPart {
    public:
        TrackPart(SessionEntry& entry, double fromTime, double toTime, const Options& options);
        void Draw(QPainter& g, int32_t h, int32_t v, const QRect& visible = kEverywhere) const;

    private:
        SessionEntry::PointArrayPtr mPoints;
        double mSamplesPerSecond = 0.0;
        std::optional<DataPoint> mSixtyFoot;
        double mFromTime = 0.0;
        double mToTime = 0.0;
        Options mOptions;
    };

    // Turns the points about (0, 0) by angle radians (clockwise on screen), rounding.
    static void RotatePoints(std::vector<Point2D>& points, double angle);
    // 0, then x and y of each point: the polygon form of the drawing code.
    static std::vector<int32_t> Point2DToPolyPointIntArray(const std::vector<Point2D>& points);
    // Fills the polygon of such an array in the colour given.
    static void FillPolygon(QPainter& g, const std::vector<int32_t>& polygon, const QColor& color);
};
