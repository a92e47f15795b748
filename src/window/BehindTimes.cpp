#include "window/BehindTimes.h"

#include <algorithm>

double BehindTimes::Calc(double playbackTime, const std::vector<Session>& sessions,
                         std::vector<double>& times) {
    times.clear();
    double reference = 999.99;
    size_t finished = 0;
    for (const Session& session : sessions) {
        if (session.time >= session.lastTime) {
            ++finished;
        }
        // A session that never moves has covered no share of its distance; dividing by its zero distance
        // would put NaN into the reference and so into every row.
        const double share = session.lastDistance > 0.0 ? session.distance / session.lastDistance : 0.0;
        const double estimate = (session.lastTime - playbackTime) * share;
        reference = std::min(reference, estimate);
        times.push_back(estimate);
    }
    if (!sessions.empty() && finished == sessions.size()) {
        for (size_t i = 0; i < sessions.size(); ++i) {
            times[i] = sessions[i].lastTime;
            reference = i == 0 ? times[0] : std::min(reference, times[i]);
        }
    }
    return reference;
}
