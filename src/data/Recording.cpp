/*
 * Holds one recording's samples in 1-based arrays and keeps them consistent. Producers fill the
 * arrays and Complete(), reached through Share() or FromArrays(), sizes every array to the stamps'
 * count and runs the stamp check; a real-time producer grows an unshared recording with Append()
 * instead. A shared recording is read-only: InTempMode() and Envelope() hang derived data off it
 * in mutable caches of weak pointers, so a converted copy or an envelope lives only while some
 * caller holds it and is made anew when asked for after that.
 */
#include "Recording.h"

#include "DataNotices.h"
#include "LangageSet.h"
#include "WholeFile.h"

#include <algorithm>

std::int32_t Recording::SampleCount() const
{
    // An empty set_date means no samples; otherwise element 0 is unused, so 5 elements give 4
    // samples.
    return set_date.empty() ? 0 : static_cast<std::int32_t>(set_date.size() - 1);
}

double Recording::Kind(std::size_t c) const
{
    return c < channels.size() && !channels[c].empty() ? channels[c][0] : 0.0;
}

QString Recording::ChannelTitle(std::size_t c) const
{
    return LangageSet::GetColumnTitle(static_cast<int>(Kind(c)));
}

int Recording::TempMode() const
{
    const bool fahrenheit = std::any_of(channels.begin(), channels.end(), [](const std::vector<double>& c) {
        return !c.empty() && DataFormSupport::IsFahrenheitKind(c[0]);
    });
    return fahrenheit ? 1 : 0;
}

void Recording::Complete()
{
    // n comes from set_date alone; an empty set_date gives n = 0 and is grown to the single unused
    // element 0.
    const std::size_t n = set_date.empty() ? 0 : set_date.size() - 1;
    set_date.resize(n + 1, 0.0);
    // A file gives no marks: they are all made here, resident at once as the reader's arrays.
    if (data_type.capacity() < n + 1) {
        data_type.reserve(n + 1);
        WholeFile::Populate(data_type.data(), (n + 1) * sizeof(int));
    }
    // Marks and channels are cut or padded to n + 1, with MarkContinue and 0.0, so every array
    // shares set_date's bound.
    data_type.resize(n + 1, MarkContinue);
    for (std::vector<double>& channel : channels)
        channel.resize(n + 1, 0.0);

    // The check reruns over every stamp from the first, so earlier counts and moved stamps are
    // dropped first.
    stamp_moves = {};
    moved_stamps.clear();
    DataFormSupport::DateSeriesStep step;
    for (std::size_t i = 1; i <= n; ++i) {
        // The stamp is copied before Take() sees the element, so moved_stamps keeps it as handed
        // over even where the check moves set_date[i].
        const double given = set_date[i];
        const DataFormSupport::DateSeriesStep::Change change = step.Take(set_date[i]);
        if (change != DataFormSupport::DateSeriesStep::Change::None) {
            stamp_moves.Count(i, change);
            moved_stamps.emplace_back(static_cast<std::int32_t>(i), given);
        }
    }
}

std::shared_ptr<const Recording> Recording::Share(Recording&& recording)
{
    // Completing first means every shared recording has whole arrays; make_shared also lets
    // shared_from_this() work in InTempMode().
    recording.Complete();
    return std::make_shared<const Recording>(std::move(recording));
}

std::shared_ptr<const Recording> Recording::FromArrays(std::vector<std::vector<double>> channels,
                                                       std::vector<double> set_date, std::vector<int> data_type,
                                                       int data_form_type, const HardStatus& hard_stat)
{
    Recording recording;
    // Any data kind other than download or real time counts as a file; Journal is never chosen
    // here.
    recording.origin = data_form_type == DataFormDownload   ? RecordingOrigin::Download
                       : data_form_type == DataFormRealtime ? RecordingOrigin::RealTime
                                                            : RecordingOrigin::File;
    recording.data_form_type = data_form_type;
    recording.hard_stat = hard_stat;
    recording.set_date = std::move(set_date);
    recording.data_type = std::move(data_type);
    recording.channels = std::move(channels);
    return Share(std::move(recording));
}

bool Recording::Append(const std::vector<std::vector<double>>& sample, double stamp, int mark)
{
    if (IsFull())
        return false;

    // n is the new sample's number: with 3 samples, n = 4 and set_date grows to 5 elements.
    const std::size_t n = static_cast<std::size_t>(SampleCount()) + 1;
    set_date.resize(n + 1, 0.0);
    set_date[n] = stamp;
    // The stamps before n already passed the check, so checking the new one suffices.
    DataFormSupport::DateSeriesStep step = n == 1 ? DataFormSupport::DateSeriesStep()
                                                  : DataFormSupport::DateSeriesStep(set_date[n - 1]);
    const DataFormSupport::DateSeriesStep::Change change = step.Take(set_date[n]);
    if (change != DataFormSupport::DateSeriesStep::Change::None) {
        stamp_moves.Count(n, change);
        // The stamp as passed in is kept, which StampsAsTaken() puts back in place of set_date[n].
        moved_stamps.emplace_back(static_cast<std::int32_t>(n), stamp);
    }
    data_type.resize(n + 1, MarkContinue);
    data_type[n] = mark;

    // The status record follows each append: first and last times from set_date[1] and set_date[n]
    // after the check, and the count n.
    hard_stat[StatusSlot::FirstRecordTime] = StatusValue::dateTime(set_date[1]);
    hard_stat[StatusSlot::LastRecordTime] = StatusValue::dateTime(set_date[n]);
    hard_stat[StatusSlot::RecordCount] = StatusValue::number(static_cast<double>(n));

    for (std::size_t i = 0; i < channels.size(); ++i) {
        std::vector<double>& values = channels[i];
        const double kind = values.empty() ? 0.0 : values[0];
        // A channel with fewer than two elements in sample gets 0 in its own kind; SampleAs()
        // turns a given value from its kind into the channel's.
        const bool given = i < sample.size() && sample[i].size() > 1;
        const double value = given ? sample[i][1] : 0.0;
        const double valueKind = given ? sample[i][0] : kind;
        values.resize(n + 1, 0.0);
        values[n] = DataFormSupport::SampleAs(value, valueKind, kind);
    }
    return true;
}

void Recording::Reserve(std::size_t room)
{
    set_date.reserve(room);
    data_type.reserve(room);
    for (std::vector<double>& channel : channels)
        channel.reserve(room);
}

void Recording::TrimToCount()
{
    set_date.shrink_to_fit();
    data_type.shrink_to_fit();
    for (std::vector<double>& channel : channels)
        channel.shrink_to_fit();
}

std::vector<double> Recording::StampsAsTaken() const
{
    std::vector<double> stamps = set_date;
    for (const auto& [index, stamp] : moved_stamps) {
        if (static_cast<std::size_t>(index) < stamps.size())
            stamps[static_cast<std::size_t>(index)] = stamp;
    }
    return stamps;
}

QStringList Recording::Notices(const QStringList& producerNotices) const
{
    // A file's reader already reports its lines in producerNotices, so only other data kinds add
    // the stamp-move summary.
    if (data_form_type == DataFormFile)
        return producerNotices;
    return producerNotices + DataNotices::StampMoves(stamp_moves, QStringLiteral("sample"));
}

bool Recording::ChangesIn(int tempMode) const
{
    return std::any_of(channels.begin(), channels.end(), [tempMode](const std::vector<double>& c) {
        return !c.empty() && DataFormSupport::KindInTempMode(c[0], tempMode) != c[0];
    });
}

std::shared_ptr<const Recording> Recording::InTempMode(int tempMode) const
{
    // No channel changes kind, so this recording serves the unit as it is and nothing is cached.
    if (!ChangesIn(tempMode))
        return shared_from_this();
    // Slot 1 holds the Fahrenheit copy, slot 0 the Celsius one. The weak pointer keeps nothing
    // alive: once every holder drops the copy, lock() fails and the next call converts again.
    std::weak_ptr<const Recording>& cached = m_converted.units[tempMode == 1 ? 1 : 0];
    std::shared_ptr<const Recording> converted = cached.lock();
    if (!converted) {
        converted = ConvertedTo(tempMode);
        cached = converted;
    }
    return converted;
}

std::shared_ptr<Recording> Recording::ConvertedTo(int tempMode, std::size_t room) const
{
    auto converted = std::make_shared<Recording>();
    converted->origin = origin;
    converted->data_form_type = data_form_type;
    converted->hard_stat = hard_stat;
    converted->notices = notices;
    converted->stamp_moves = stamp_moves;
    converted->moved_stamps = moved_stamps;
    converted->set_date = set_date;
    converted->data_type = data_type;
    converted->channels.reserve(channels.size());
    for (const std::vector<double>& values : channels) {
        std::vector<double>& to = converted->channels.emplace_back();
        to.reserve(values.size());
        // An empty channel stays empty but keeps its place, so channel indices match the source.
        if (values.empty())
            continue;
        const double from = values[0];
        const double kind = DataFormSupport::KindInTempMode(from, tempMode);
        // A channel whose kind does not change, such as a non-temperature one, is copied whole.
        if (kind == from) {
            to = values;
            continue;
        }
        to.push_back(kind);
        for (std::size_t j = 1; j < values.size(); ++j)
            to.push_back(DataFormSupport::SampleAs(values[j], from, kind));
    }
    if (room > 0)
        converted->Reserve(room);
    return converted;
}

std::shared_ptr<const ValueEnvelope> Recording::Envelope(std::size_t c) const
{
    if (c >= channels.size())
        return nullptr;
    if (m_envelopes.channels.size() < channels.size())
        m_envelopes.channels.resize(channels.size());
    std::weak_ptr<const ValueEnvelope>& cached = m_envelopes.channels[c];
    std::shared_ptr<const ValueEnvelope> envelope = cached.lock();
    const std::vector<double>& values = channels[c];
    const std::size_t samples = values.empty() ? 0 : values.size() - 1;
    // An envelope whose size differs from the sample count, as after the recording grew, is
    // rebuilt whole rather than appended to.
    if (!envelope || static_cast<std::size_t>(envelope->size()) != samples) {
        auto built = std::make_shared<ValueEnvelope>();
        if (samples > 0)
            built->Build(std::span<const double>(values).subspan(1));
        envelope = std::move(built);
        cached = envelope;
    }
    return envelope;
}
