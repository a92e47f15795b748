#pragma once

#include <vector>

// How far each compared session trails the leader at a playback time. Each session's estimate is its time
// still to run weighted by the share of its whole distance already covered; the reference is the smallest
// estimate, never above 999.99 while a session still runs. Once every session has reached its end, the
// values are the whole run times and the reference the shortest of them. A session's "Behind" value is its
// value minus the reference.
class BehindTimes {
public:
    // A session's point at the playback time (its last point when it has none there) and its last point.
    struct Session {
        double time = 0.0;
        double distance = 0.0;
        double lastTime = 0.0;
        double lastDistance = 0.0;
    };

    // Fills times with one value per session, in order, and answers the reference.
    static double Calc(double playbackTime, const std::vector<Session>& sessions, std::vector<double>& times);
};
