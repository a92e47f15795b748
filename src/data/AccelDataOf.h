#pragma once

#include "core/LargeArrayAllocator.h"
#include "data/AccelDataBase.h"
#include "data/AccelDataEntryBase.h"
#include "data/BeaconPlacement.h"
#include "platform/RuntimeException.h"

#include <concepts>
#include <type_traits>

// A session data source whose samples are all of one sample class, stored by value and
// contiguously in `mEntries` (an hour at 100 Hz is 360,000 samples; no per-sample heap
// object). A reader derives from AccelDataOf<ItsSampleClass> and fills `mEntries`
// directly, e.g. `mEntries.reserve(n)` then `mEntries.emplace_back(...)`.
//
// GetSample hands out references into the vector: they stay valid while the vector is
// not resized, that is until the next load or Reset. Nothing resizes it after a load.
// The vector a session's samples are kept in.
template <class Entry> using SampleVector = std::vector<Entry, LargeArrayAllocator<Entry>>;

// A sample class whose speed depends on a preference may give the closing steps
// scans that preference once per scan instead of once per sample: it declares a type
// `ScanSettings`, a static `CurrentScanSettings()` that reads it, and `MPH(settings)` /
// `SetMPH(mph, settings)` that answer as `MPH()` / `SetMPH(mph)` would with it.
template <class Entry>
concept HasScanSettings = requires(Entry& entry, const typename Entry::ScanSettings& settings) {
    { Entry::CurrentScanSettings() } -> std::same_as<typename Entry::ScanSettings>;
    { entry.MPH(settings) } -> std::same_as<double>;
    entry.SetMPH(0.0, settings);
};

// What a scan keeps of its sample class's settings: nothing for a class without any.
template <class Entry> struct ScanSettingsOf {
    struct type {};
};
template <HasScanSettings Entry> struct ScanSettingsOf<Entry> { using type = typename Entry::ScanSettings; };

template <class Entry> class AccelDataOf : public AccelDataBase {
    static_assert(std::is_base_of_v<AccelDataEntryBase, Entry>,
                  "a sample class derives from AccelDataEntryBase");

protected:
    // First touching the pages of an hour's samples was most of a load on virtual machines:
    // huge pages make that one fault per 2 MB.
    SampleVector<Entry> mEntries;

private:
    int32_t EntryCount() const final { return static_cast<int32_t>(mEntries.size()); }
    AccelDataEntryBase& EntryAt(int32_t rawIndex) final { return mEntries[CheckedIndex(rawIndex)]; }
    const AccelDataEntryBase& EntryAt(int32_t rawIndex) const final {
        return mEntries[CheckedIndex(rawIndex)];
    }
    void ClearEntries() final { mEntries.clear(); }

    std::optional<AutoCropScan::Found> FindRun(const AutoCropScan::Search& search) const final {
        return AutoCropScan::FindRun(Samples(), search);
    }
    void IntegrateSpeeds(int32_t first, int32_t count, double startMPH, double samplesPerSecond) final {
        ::IntegrateSpeeds(Samples(), first, count, startMPH, samplesPerSecond);
    }
    SessionMaxima ScanMaxima(int32_t first, int32_t count, bool firstGBorrowed) const final {
        return SessionMaxima::Over(Samples(), first, count, firstGBorrowed);
    }
    std::vector<int32_t> PlaceBeacons(int32_t first, int32_t count, int32_t samplesPerSecond) const final {
        return BeaconPlacement::Place(Samples(), first, count, samplesPerSecond);
    }

    // The stored samples by raw index for the closing steps' scans. The vector holds
    // objects of the sample class itself, never of a class derived from it, so a call
    // qualified with the class reaches the same method a virtual call would, without the
    // dispatch (and inlined where the method is). Unchecked: the callers check the range.
    template <class Stored> class DirectSamples {
    public:
        explicit DirectSamples(Stored* entries) : mEntries(entries) {
            if constexpr (HasScanSettings<Entry>) {
                mSettings = Entry::CurrentScanSettings();
            }
        }
        double LongG(int32_t raw) const { return mEntries[raw].Entry::LongG(); }
        double LatG(int32_t raw) const { return mEntries[raw].Entry::LatG(); }
        double VertG(int32_t raw) const { return mEntries[raw].Entry::VertG(); }
        double MPH(int32_t raw) const {
            if constexpr (HasScanSettings<Entry>) {
                return mEntries[raw].MPH(mSettings);
            } else {
                return mEntries[raw].Entry::MPH();
            }
        }
        int32_t RPM(int32_t raw) const { return mEntries[raw].Entry::RPM(); }
        double North(int32_t raw) const { return mEntries[raw].Entry::North(); }
        double East(int32_t raw) const { return mEntries[raw].Entry::East(); }
        void SetMPH(int32_t raw, double mph) const {
            if constexpr (HasScanSettings<Entry>) {
                mEntries[raw].SetMPH(mph, mSettings);
            } else {
                mEntries[raw].Entry::SetMPH(mph);
            }
        }

    private:
        Stored* mEntries;
        [[no_unique_address]] typename ScanSettingsOf<Entry>::type mSettings{};
    };
    DirectSamples<Entry> Samples() { return DirectSamples<Entry>(mEntries.data()); }
    DirectSamples<const Entry> Samples() const { return DirectSamples<const Entry>(mEntries.data()); }

    size_t CheckedIndex(int32_t rawIndex) const {
        if (rawIndex < 0 || static_cast<size_t>(rawIndex) >= mEntries.size()) {
            throw OutOfBoundsException(QStringLiteral("Sample %1 is outside the %2 samples of the session")
                                           .arg(rawIndex)
                                           .arg(mEntries.size()));
        }
        return static_cast<size_t>(rawIndex);
    }
};
