/*
 * Keeps one window's view of a shared recording. AllDataSet takes a recording, or arrays wrapped
 * into one, and ViewShown points the spans and status record at the shown recording; each channel
 * then shares that recording's envelope and finds its extremes and value range. Grown takes in
 * samples a live recording appended in place: it updates the extremes sample by sample and extends
 * a private copy of the envelope, and TrimToCount later gives back its spare room. ShowTempMode
 * swaps the shown recording for the taken one in another unit, converting each view's range and
 * picking the limits that SetLimits stored per unit.
 */
#include "DataSet.h"

#include "DataNotices.h"
#include "DateTimeValue.h"
#include "RangeFigures.h"

#include <algorithm>

namespace {

constexpr double ValueMargin = 2.5;

// Element 0 of a channel's values holds its kind; a channel without values falls back to the kind
// last stored in its view.
double KindOf(const ChannelData& channel)
{
    return channel.values.empty() ? channel.view.kind : channel.values[0];
}

// Limits the way the windows round them; only temperatures change.
ChannelLimits LimitsAs(const ChannelLimits& limits, double from, double to)
{
    // An absent end stays absent, and an end whose two kinds do not convert between each other is
    // returned unchanged.
    const auto end = [&](std::optional<double> value) -> std::optional<double> {
        if (!value || !DataFormSupport::ConvertsBetween(from, to))
            return value;
        return RangeFigures::Shown(DataFormSupport::ValueAs(*value, from, to));
    };
    return {end(limits.low), end(limits.high)};
}

// The first highest and lowest of samples 1..n, as UpdateChannelMaxMin finds them one by one:
// from the envelope in a few reads, unless a value is no number, which that loop compares
// in its own way.
void FindChannelMaxMin(ChannelData& channel, std::int32_t n)
{
    // The envelope answers only when it covers exactly the n samples and holds no NaN; otherwise
    // the per-sample loop runs, and with n = 0 it does nothing, so the indexes keep their values.
    const ValueEnvelope& envelope = channel.Envelope();
    if (n >= 1 && envelope.size() == n && !envelope.HasNaN()) {
        const ValueEnvelope::Found found =
            envelope.Find(channel.Samples(), 0, n - 1, ValueEnvelope::Ties::First);
        // Envelope positions count from 0 while values[0] holds the kind, so position p is sample
        // p + 1: a maximum at position 0 is sample 1.
        channel.view.max_index = found.max_at + 1;
        channel.view.min_index = found.min_at + 1;
        return;
    }
    for (std::int32_t j = 1; j <= n; ++j)
        DataSet::UpdateChannelMaxMin(channel, j);
}

} // namespace

void ChannelData::ShareEnvelope(std::shared_ptr<const ValueEnvelope> envelope)
{
    // A null envelope becomes an empty one so that Envelope() always has something to read;
    // dropping m_grown sends reads to the shared envelope again.
    m_shared = envelope ? std::move(envelope) : std::make_shared<const ValueEnvelope>();
    m_grown = nullptr;
}

void ChannelData::GrowEnvelope()
{
    // A copy of this channel (a copied data set) must not extend the envelope it reads.
    if (!m_grown || m_grown.use_count() > 1)
        m_grown = std::make_shared<ValueEnvelope>(Envelope());
    m_grown->Append(Samples());
}

void ChannelData::TrimEnvelope()
{
    if (m_grown)
        m_grown->ShrinkToFit();
}

void DataSet::AllDataSet(std::shared_ptr<const Recording> recording)
{
    // A null recording is replaced by an empty one, so m_taken and m_shown are set after any load.
    m_taken = recording ? std::move(recording) : Recording::Share(Recording{});
    m_shown = m_taken;
    // Clears any growing source, so ShowTempMode converts this recording until SetGrowingSource is
    // called again.
    m_growing = nullptr;
    data_form_type = m_taken->data_form_type;
    notices = m_taken->notices;
    // ViewShown runs before the channels are rebuilt: what it copies into the old channels is
    // thrown away by the clear below, while the sample_count and set_date it sets are used below.
    ViewShown();

    channels.clear();
    channels.resize(m_taken->channels.size());
    m_limits.assign(m_taken->channels.size(), {});
    const auto n = static_cast<std::int32_t>(sample_count);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        ChannelData& channel = channels[i];
        channel.values = m_shown->channels[i];
        channel.view.kind = channel.values.empty() ? 0.0 : channel.values[0];
        channel.ShareEnvelope(m_shown->Envelope(i));
        // Extremes must be found before FitValueRange, which reads the values at max_index and
        // min_index.
        FindChannelMaxMin(channel, n);
        FitValueRange(channel);
    }

    // set_date[1] is the first sample's stamp, so a recording with no samples gets no default
    // name.
    default_file_name = n >= 1 ? DefaultFileName(hard_stat, set_date[1]) : QString();
    // Only data read from a file counts as saved.
    saved = data_form_type == DataFormFile;
}

void DataSet::AllDataSet(const std::vector<std::vector<double>>& add_data,
                         const std::vector<double>& set_date_in,
                         const std::vector<int>& data_type_in,
                         int data_form_type_in,
                         const HardStatus& hard_stat_in)
{
    AllDataSet(Recording::FromArrays(add_data, set_date_in, data_type_in, data_form_type_in, hard_stat_in));
}

void DataSet::ViewShown()
{
    const Recording& shown = *m_shown;
    sample_count = shown.SampleCount();
    set_date = shown.set_date;
    data_type = shown.data_type;
    hard_stat = shown.hard_stat;
    // The window's record is dated by the samples it shows.
    if (sample_count >= 1) {
        // Element 0 is not a sample, so with n samples the stamps are set_date[1] to set_date[n];
        // for example, 3 samples date the record from set_date[1] to set_date[3].
        hard_stat[StatusSlot::FirstRecordTime] = StatusValue::dateTime(set_date[1]);
        hard_stat[StatusSlot::LastRecordTime] = StatusValue::dateTime(set_date[static_cast<std::size_t>(sample_count)]);
    }
    // Bounded by both counts, so a recording with fewer channels than the view leaves the extra
    // channels untouched.
    for (std::size_t i = 0; i < channels.size() && i < shown.channels.size(); ++i)
        channels[i].values = shown.channels[i];
}

void DataSet::Grown()
{
    // Before any load nothing is shown, and a recording that did not grow past sample_count
    // changes nothing.
    if (!m_shown)
        return;
    const Recording& shown = *m_shown;
    const std::int32_t from = sample_count;
    const std::int32_t n = shown.SampleCount();
    if (n <= from)
        return;
    // Only the sizes change while the recording appends in place; the status record takes
    // just what a sample changes, as copying all of it would cost more than the sample.
    sample_count = n;
    set_date = shown.set_date;
    data_type = shown.data_type;
    // from < 1 means the set was empty, so the first stamp and the file name are set now for the
    // first time.
    if (from < 1) {
        hard_stat[StatusSlot::FirstRecordTime] = StatusValue::dateTime(set_date[1]);
        default_file_name = DefaultFileName(hard_stat, set_date[1]);
    }
    hard_stat[StatusSlot::LastRecordTime] = StatusValue::dateTime(set_date[static_cast<std::size_t>(n)]);
    hard_stat[StatusSlot::RecordCount] = shown.hard_stat[StatusSlot::RecordCount];
    for (std::size_t i = 0; i < channels.size() && i < shown.channels.size(); ++i) {
        ChannelData& channel = channels[i];
        channel.values = shown.channels[i];
        // Only the new samples are compared: growing from 100 to 103 checks samples 101, 102 and
        // 103 against the extremes so far, while from = 0 starts at j = 1, which resets them.
        for (std::int32_t j = from + 1; j <= n; ++j)
            UpdateChannelMaxMin(channel, j);
        // Runs after values is pointed at the grown array, since the envelope reads Samples().
        channel.GrowEnvelope();
    }
    saved = false;
}

void DataSet::TrimToCount()
{
    for (ChannelData& channel : channels)
        channel.TrimEnvelope();
}

const std::vector<std::vector<double>>& DataSet::ChannelArrays() const
{
    // A static empty vector lets callers take a reference before anything is loaded.
    static const std::vector<std::vector<double>> none;
    return m_taken ? m_taken->channels : none;
}

bool DataSet::ShowTempMode(int tempMode)
{
    if (!m_taken)
        return false;
    // With a growing source the recording in the other unit comes from that source; otherwise the
    // taken recording converts. Getting back the shown pointer means the unit is unchanged, so the
    // channels are left alone.
    const std::shared_ptr<const Recording> shown = m_growing ? m_growing(tempMode) : m_taken->InTempMode(tempMode);
    if (shown == m_shown)
        return false;
    m_shown = std::move(shown);
    ViewShown();
    for (std::size_t c = 0; c < channels.size(); ++c) {
        ChannelData& channel = channels[c];
        // The old kind is read before the new one, so the view's top and bottom convert from the
        // unit they were in.
        const double was = channel.view.kind;
        const double kind = KindOf(channel);
        channel.view.kind = kind;
        channel.ShareEnvelope(m_shown->Envelope(c));
        FindChannelMaxMin(channel, sample_count);
        // The range is converted rather than refitted, so the range the graph held is kept in the
        // new unit.
        channel.view.top_value = DataFormSupport::ValueAs(channel.view.top_value, was, kind);
        channel.view.bottom_value = DataFormSupport::ValueAs(channel.view.bottom_value, was, kind);
        // m_limits can be shorter than channels; such channels keep their current limits.
        if (c < m_limits.size())
            channel.limits = DataFormSupport::IsFahrenheitKind(kind) ? m_limits[c].fahrenheit : m_limits[c].celsius;
    }
    return true;
}

void DataSet::SetLimits(std::size_t c, const ChannelLimits& celsius, const ChannelLimits& fahrenheit)
{
    if (c >= channels.size())
        return;
    if (c >= m_limits.size())
        m_limits.resize(c + 1);
    m_limits[c] = {celsius, fahrenheit};
    channels[c].limits = DataFormSupport::IsFahrenheitKind(KindOf(channels[c])) ? fahrenheit : celsius;
}

void DataSet::SetShownLimits(std::size_t c, const ChannelLimits& limits)
{
    if (c >= channels.size())
        return;
    const double kind = KindOf(channels[c]);
    // The given limits are taken as the shown unit's and converted into mode 0 and mode 1;
    // LimitsAs returns them unchanged for a kind that does not convert.
    SetLimits(c, LimitsAs(limits, kind, DataFormSupport::KindInTempMode(kind, 0)),
              LimitsAs(limits, kind, DataFormSupport::KindInTempMode(kind, 1)));
}

std::vector<double> DataSet::StampsAsTaken() const
{
    return m_taken ? m_taken->StampsAsTaken() : std::vector<double>{};
}

QStringList DataSet::Notices() const
{
    return m_taken ? m_taken->Notices(notices) : notices;
}

QStringList DataSet::DataInfoTexts() const
{
    // Temp mode 0 is used when nothing is shown.
    return HardStatusText(hard_stat, m_shown ? m_shown->TempMode() : 0).mid(0, 7);
}

void DataSet::FitValueRange(ChannelData& channel)
{
    // Needs the kind at 0 and at least one sample; max_index and min_index index values directly,
    // counting the kind slot.
    if (channel.values.size() < 2)
        return;
    channel.view.top_value = channel.values[channel.view.max_index] + ValueMargin;
    channel.view.bottom_value = channel.values[channel.view.min_index] - ValueMargin;
}

ViewRange DataSet::FindViewRange(double start, double end) const
{
    // An empty set or a reversed range gives the empty ViewRange.
    if (sample_count < 1 || end < start)
        return {};
    // Stamps are non-decreasing, so the samples in view form one run.
    const auto begin = set_date.begin() + 1;
    const auto stop = set_date.begin() + sample_count + 1;
    const auto low = std::lower_bound(begin, stop, start);
    // lower_bound finds the first stamp at or after start, and upper_bound, searching from there,
    // finds the first stamp after end. For stamps 1, 2, 2, 3 at indexes 1..4 and the range [2, 2],
    // low is index 2 and high is index 4, giving first 2 and last 3.
    const auto high = std::upper_bound(low, stop, end);
    if (low == high)
        return {};
    // Offsets from set_date.begin() are sample indexes, since element 0 comes before the samples;
    // last is then at least 1 whenever a sample is found, as isEmpty expects.
    return {static_cast<std::int32_t>(low - set_date.begin()),
            static_cast<std::int32_t>(high - set_date.begin() - 1)};
}

QString DataSet::DefaultFileName(const HardStatus& status, double firstStamp)
{
    return status[StatusSlot::RecognitionName].toText() + QLatin1Char('_')
        + DateTimeValue::Format(firstStamp, u"yymmdd_hhnnss");
}

double DataSettingProgressRatio(std::int64_t rows, std::int64_t sampleCount)
{
    // No samples counts as complete. For example, 250 rows of 1000 gives 25, and rows beyond the
    // count are capped at 100.
    if (sampleCount <= 0)
        return 100.0;
    return std::min(100.0, 100.0 * static_cast<double>(rows) / static_cast<double>(sampleCount));
}
