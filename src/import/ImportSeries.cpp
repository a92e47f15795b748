#include "import/ImportSeries.h"

#include <algorithm>

bool IsImportable(const ImportSeries& series) {
    const size_t rows = series.times.size();
    if (series.lateral.size() != rows || series.longitudinal.size() != rows) {
        return false;
    }
    // Written so that a NaN time, which compares false either way, refuses the series too.
    return std::adjacent_find(series.times.begin(), series.times.end(), [](double earlier, double later) {
               return !(earlier < later);
           }) == series.times.end();
}
