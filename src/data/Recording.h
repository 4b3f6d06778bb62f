#pragma once

#include "DataFormSupport.h"
#include "HardStatus.h"
#include "ValueEnvelope.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Data kinds (`data_form_type`): how a recording was taken, and so what its window offers.
enum DataFormType : int {
    DataFormDownload = 0,
    DataFormRealtime = 1,
    DataFormFile = 2,
};

// Segment marks (`data_type`).
enum SegmentMark : int {
    MarkContinue = 0,
    MarkRecordStart = 1,
    MarkPauseEnd = 2,
};

// The channel kinds are DataFormSupport::ChannelKind: the conversions below this type name them.

// Where a recording came from. A recovered journal holds a download or a real-time recording;
// its data kind says which.
enum class RecordingOrigin {
    Download,
    RealTime,
    File,
    Journal,
};

// What a logger or a file produced: the samples as taken, with the logger's status record, and
// nothing of how a window shows them. The arrays keep the program's 1-based layout:
// `set_date` and `data_type` hold elements 0..n (element 0 unused), every channel elements
// 0..n with its kind (a DataFormSupport::ChannelKind, which also gives the channel's unit) in
// element 0. A producer fills the arrays, then Complete() (or Share()) makes them whole; a
// complete recording is shared read-only, as std::shared_ptr<const Recording>, by every window
// that shows it.
class Recording : public std::enable_shared_from_this<Recording> {
public:
    // A real-time recording ends by itself at this many samples.
    static constexpr std::int32_t RealtimeCapacity = 500000;

    RecordingOrigin origin = RecordingOrigin::File;
    int data_form_type = DataFormFile;
    HardStatus hard_stat{};
    std::vector<double> set_date;
    std::vector<int> data_type;
    std::vector<std::vector<double>> channels;
    // What the producer said about how it took the data (a file's reader: a line left out,
    // where time goes back).
    QStringList notices;
    // What the stamp check changed, counted by sample, and the stamps as handed over wherever
    // it changed them, so that a save writes each sample's time as it was read or measured.
    // Empty while time only goes forward: data in order cost nothing extra.
    DataFormSupport::DateSeriesMoves stamp_moves;
    std::vector<std::pair<std::int32_t, double>> moved_stamps;

    std::int32_t SampleCount() const;
    // Channel c's kind; 0 for a channel without one.
    double Kind(std::size_t c) const;
    // Channel c's column title in the program's language.
    QString ChannelTitle(std::size_t c) const;
    // The unit its temperatures are in: 1 Fahrenheit, else 0.
    int TempMode() const;

    // Makes the arrays whole: n is the upper bound of `set_date`; the channel and mark arrays
    // are cut or extended (with 0) to n. The stamps pass the check (those it moves are kept as
    // given). The status record stays as it was taken.
    void Complete();
    // Complete()s the recording and shares it.
    static std::shared_ptr<const Recording> Share(Recording&& recording);
    // A shared recording of arrays in the layout above, its origin told by its data kind.
    static std::shared_ptr<const Recording> FromArrays(std::vector<std::vector<double>> channels,
                                                       std::vector<double> set_date, std::vector<int> data_type,
                                                       int data_form_type, const HardStatus& hard_stat);

    // Appends one real-time sample to a recording not shared yet: element 1 of each channel
    // array in `sample` is the new value in the unit of that array's element 0; it joins the
    // others in their unit. False, adding nothing, once the capacity is reached.
    bool Append(const std::vector<std::vector<double>>& sample, double stamp, int mark);
    bool IsFull() const { return SampleCount() >= RealtimeCapacity; }
    // Reserves every array for `room` elements, so that appending writes in place.
    void Reserve(std::size_t room);
    // Frees the room reserved for samples to come.
    void TrimToCount();

    // `set_date` with every stamp as it was handed over, as saving takes it.
    std::vector<double> StampsAsTaken() const;
    // The producer's notices and, for data not read from a file (whose reader names the
    // lines), what the stamp check changed.
    QStringList Notices(const QStringList& producerNotices) const;

    // This recording with its temperatures in the unit of `tempMode` (1 Fahrenheit, else
    // Celsius): itself when no channel changes; else one converted from the samples as taken,
    // made once and shared by everyone who shows that unit while any does. Only for a
    // recording already shared.
    std::shared_ptr<const Recording> InTempMode(int tempMode) const;
    // A new, unshared copy in that unit, for a recording that goes on growing.
    std::shared_ptr<Recording> ConvertedTo(int tempMode, std::size_t room = 0) const;

    // Whether a channel's kind differs in the unit of `tempMode`.
    bool ChangesIn(int tempMode) const;

    // The envelope over channel c's samples (elements 1..n, counted from 0), made once and
    // shared by everyone who shows the channel while any does; one made anew once the
    // recording has grown past it. Null for a channel it does not have.
    std::shared_ptr<const ValueEnvelope> Envelope(std::size_t c) const;

private:
    // The converted recordings of this one's samples, by unit (Celsius, Fahrenheit); a copy
    // starts without, as its samples may change.
    struct ConvertedCache {
        ConvertedCache() = default;
        ConvertedCache(const ConvertedCache&) {}
        ConvertedCache& operator=(const ConvertedCache&)
        {
            units = {};
            return *this;
        }
        std::array<std::weak_ptr<const Recording>, 2> units;
    };

    // The channels' envelopes; a copy starts without, as its samples may change.
    struct EnvelopeCache {
        EnvelopeCache() = default;
        EnvelopeCache(const EnvelopeCache&) {}
        EnvelopeCache& operator=(const EnvelopeCache&)
        {
            channels.clear();
            return *this;
        }
        std::vector<std::weak_ptr<const ValueEnvelope>> channels;
    };

    mutable ConvertedCache m_converted;
    mutable EnvelopeCache m_envelopes;
};
