/*
 * Finds a file's sample rate from the steps between its times. Positive, finite steps are
 * collected, one per group closer than kSameStep, and the rounded reciprocal of the smallest is
 * the rate. Require turns a missing rate into a DataException naming the file.
 */
#include "import/SampleRate.h"

#include "core/IntegerMath.h"
#include "data/DataException.h"

#include <cmath>
#include <iterator>
#include <set>

namespace SampleRate {

namespace {

constexpr double kSameStep = 0.001;

// Whether a listed step lies within kSameStep of step. The listed steps are at least kSameStep apart, so only
// the neighbours of step's place in the order can be that close.
bool isListed(const std::set<double>& steps, double step) {
    auto next = steps.lower_bound(step);
    if (next != steps.end() && std::fabs(step - *next) < kSameStep) {
        return true;
    }
    return next != steps.begin() && std::fabs(step - *std::prev(next)) < kSameStep;
}

std::set<double> listedSteps(const std::vector<double>& times) {
    std::set<double> steps;
    for (size_t i = 1; i < times.size(); ++i) {
        const double step = times[i] - times[i - 1];
        // Skipping a step that is within kSameStep of a listed one keeps the listed steps apart,
        // as isListed needs. Zero, negative and non-finite steps never enter.
        if (step > 0.0 && std::isfinite(step) && !isListed(steps, step)) {
            steps.insert(step);
        }
    }
    return steps;
}

} // namespace

bool IsEven(const std::vector<double>& times) {
    return listedSteps(times).size() <= 1;
}

std::optional<double> SmallestStep(const std::vector<double>& times) {
    const std::set<double> steps = listedSteps(times);
    if (steps.empty()) {
        return std::nullopt;
    }
    return *steps.begin();
}

std::optional<int32_t> Find(const std::vector<double>& times) {
    const std::optional<double> step = SmallestStep(times);
    if (!step) {
        return std::nullopt;
    }
    // For example, a smallest step of 0.02 s gives 50, while a step of 4 s rounds to 0 and is
    // refused.
    const int32_t rate = IntegerMath::IRound(1.0 / *step);
    if (rate < 1) {
        return std::nullopt;
    }
    return rate;
}

int32_t Require(const std::vector<double>& times, const QString& fileName) {
    if (const std::optional<int32_t> rate = Find(times)) {
        return *rate;
    }
    // Reached with no usable step at all, or with a step so long that the rate rounded below 1;
    // each case gets its own message.
    const std::optional<double> step = SmallestStep(times);
    if (!step) {
        throw DataException(
            QStringLiteral("\"%1\" gives no sample rate: at least two rows with increasing times are needed.")
                .arg(fileName));
    }
    throw DataException(
        QStringLiteral("The rows of \"%1\" are %2 s apart or more; Velmora needs at least one "
                       "sample per second.")
            .arg(fileName)
            .arg(*step, 0, 'g', 4));
}

} // namespace SampleRate
