#include "DataSet.h"

#include "DataNotices.h"
#include "DateTimeValue.h"
#include "RangeFigures.h"

#include <algorithm>

namespace {

constexpr double ValueMargin = 2.5;

std::size_t UpperBoundOf(const std::vector<double>& stamps)
{
    return stamps.empty() ? 0 : stamps.size() - 1;
}

double KindOf(const ChannelData& channel)
{
    return channel.values.empty() ? channel.view.kind : channel.values[0];
}

// Limits the way the windows round them; only temperatures change.
ChannelLimits LimitsAs(const ChannelLimits& limits, double from, double to)
{
    const auto end = [&](std::optional<double> value) -> std::optional<double> {
        if (!value || !DataFormSupport::ConvertsBetween(from, to))
            return value;
        return RangeFigures::Shown(DataFormSupport::ValueAs(*value, from, to));
    };
    return {end(limits.low), end(limits.high)};
}

} // namespace

void DataSet::AllDataSet(const std::vector<std::vector<double>>& add_data,
                         const std::vector<double>& set_date_in,
                         const std::vector<int>& data_type_in,
                         int data_form_type_in,
                         const HardStatus& hard_stat_in)
{
    const std::size_t n = UpperBoundOf(set_date_in);
    sample_count = static_cast<std::int32_t>(n);
    data_form_type = data_form_type_in;
    hard_stat = hard_stat_in;

    // A running real-time recording writes in place up to its capacity.
    const std::size_t room = data_form_type == DataFormRealtime
                                 ? std::max<std::size_t>(n, RealtimeCapacity) + 1
                                 : n + 1;

    set_date.clear();
    set_date.reserve(room);
    set_date.assign(set_date_in.begin(), set_date_in.end());
    set_date.resize(n + 1, 0.0);
    notices.clear();
    stamp_moves = {};
    moved_stamps.clear();
    DataFormSupport::DateSeriesStep step;
    for (std::size_t i = 1; i <= n; ++i) {
        const double given = set_date[i];
        const DataFormSupport::DateSeriesStep::Change change = step.Take(set_date[i]);
        if (change != DataFormSupport::DateSeriesStep::Change::None)
            KeepMovedStamp(i, given, change);
    }

    data_type.clear();
    data_type.reserve(room);
    data_type.assign(data_type_in.begin(), data_type_in.end());
    data_type.resize(n + 1, MarkContinue);

    if (n >= 1) {
        hard_stat[StatusSlot::FirstRecordTime] = StatusValue::dateTime(set_date[1]);
        hard_stat[StatusSlot::LastRecordTime] = StatusValue::dateTime(set_date[n]);
    }

    channels.clear();
    channels.resize(add_data.size());
    m_sources.clear();
    m_sources.resize(add_data.size());
    for (std::size_t i = 0; i < add_data.size(); ++i) {
        ChannelData& channel = channels[i];
        channel.values.reserve(room);
        channel.values.assign(add_data[i].begin(), add_data[i].end());
        channel.values.resize(n + 1, 0.0);
        channel.view = ChannelView{};
        channel.view.kind = channel.values[0];
        m_sources[i].kind = channel.values[0];
        for (std::size_t j = 1; j <= n; ++j)
            UpdateChannelMaxMin(channel, static_cast<std::int32_t>(j));
        channel.envelope.Build(channel.Samples());
        FitValueRange(channel);
    }

    default_file_name = n >= 1 ? DefaultFileName(hard_stat, set_date[1]) : QString();
    saved = data_form_type == DataFormFile;
}

bool DataSet::OneDataSet(const std::vector<std::vector<double>>& add_data, double stamp, int mark)
{
    if (IsFull())
        return false;

    const std::size_t n = static_cast<std::size_t>(sample_count) + 1;
    set_date.resize(n + 1, 0.0);
    set_date[n] = stamp;
    // The stamps before n already passed the check, so checking the new one suffices.
    DataFormSupport::DateSeriesStep step = n == 1 ? DataFormSupport::DateSeriesStep()
                                                  : DataFormSupport::DateSeriesStep(set_date[n - 1]);
    const DataFormSupport::DateSeriesStep::Change change = step.Take(set_date[n]);
    if (change != DataFormSupport::DateSeriesStep::Change::None)
        KeepMovedStamp(n, stamp, change);
    data_type.resize(n + 1, MarkContinue);
    data_type[n] = mark;
    sample_count = static_cast<std::int32_t>(n);

    hard_stat[StatusSlot::FirstRecordTime] = StatusValue::dateTime(set_date[1]);
    hard_stat[StatusSlot::LastRecordTime] = StatusValue::dateTime(set_date[n]);
    hard_stat[StatusSlot::RecordCount] = StatusValue::number(static_cast<double>(n));

    for (std::size_t i = 0; i < channels.size(); ++i) {
        ChannelData& channel = channels[i];
        const bool given = i < add_data.size() && add_data[i].size() > 1;
        const double value = given ? add_data[i][1] : 0.0;
        // A recording keeps the unit it started in; the sample joins the others in theirs.
        const double kind = KindOf(channel);
        const double valueKind = given ? add_data[i][0] : kind;
        if (i < m_sources.size() && !m_sources[i].values.empty()) {
            std::vector<double>& taken = m_sources[i].values;
            taken.resize(n + 1, 0.0);
            taken[n] = DataFormSupport::SampleAs(value, valueKind, m_sources[i].kind);
        }
        channel.values.resize(n + 1, 0.0);
        channel.values[n] = DataFormSupport::SampleAs(value, valueKind, kind);
        UpdateChannelMaxMin(channel, static_cast<std::int32_t>(n));
        channel.envelope.Append(channel.Samples());
    }

    if (n == 1)
        default_file_name = DefaultFileName(hard_stat, set_date[1]);
    saved = false;
    return true;
}

void DataSet::TrimToCount()
{
    set_date.shrink_to_fit();
    data_type.shrink_to_fit();
    for (ChannelData& channel : channels) {
        channel.values.shrink_to_fit();
        channel.envelope.ShrinkToFit();
    }
    for (ChannelSource& source : m_sources)
        source.values.shrink_to_fit();
}

std::vector<std::vector<double>> DataSet::ChannelArrays() const
{
    std::vector<std::vector<double>> arrays;
    arrays.reserve(channels.size());
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const bool converted = c < m_sources.size() && !m_sources[c].values.empty();
        arrays.push_back(converted ? m_sources[c].values : channels[c].values);
    }
    return arrays;
}

bool DataSet::ShowTempMode(int tempMode)
{
    bool changed = false;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        if (c >= m_sources.size())
            m_sources.resize(c + 1);
        ChannelData& channel = channels[c];
        ChannelSource& source = m_sources[c];
        if (source.values.empty())
            source.kind = KindOf(channel);
        const double kind = DataFormSupport::KindInTempMode(source.kind, tempMode);
        if (kind == KindOf(channel))
            continue;
        ShowKind(channel, source, kind);
        changed = true;
    }
    return changed;
}

void DataSet::ShowKind(ChannelData& channel, ChannelSource& source, double kind)
{
    const double shown = KindOf(channel);
    if (kind == source.kind) {
        channel.values = std::move(source.values);
        source.values = {};
    } else {
        source.values = std::move(channel.values);
        channel.values = {};
        // A recording goes on writing in place.
        channel.values.reserve(source.values.capacity());
        channel.values.push_back(kind);
        for (std::size_t j = 1; j < source.values.size(); ++j)
            channel.values.push_back(DataFormSupport::SampleAs(source.values[j], source.kind, kind));
    }
    channel.view.kind = kind;
    for (std::size_t j = 1; j < channel.values.size(); ++j)
        UpdateChannelMaxMin(channel, static_cast<std::int32_t>(j));
    channel.envelope.Build(channel.Samples());
    channel.view.top_value = DataFormSupport::ValueAs(channel.view.top_value, shown, kind);
    channel.view.bottom_value = DataFormSupport::ValueAs(channel.view.bottom_value, shown, kind);
    channel.limits = DataFormSupport::IsFahrenheitKind(kind) ? source.fahrenheit : source.celsius;
}

void DataSet::SetLimits(std::size_t c, const ChannelLimits& celsius, const ChannelLimits& fahrenheit)
{
    if (c >= channels.size())
        return;
    if (c >= m_sources.size()) {
        m_sources.resize(c + 1);
        m_sources[c].kind = KindOf(channels[c]);
    }
    m_sources[c].celsius = celsius;
    m_sources[c].fahrenheit = fahrenheit;
    channels[c].limits = DataFormSupport::IsFahrenheitKind(KindOf(channels[c])) ? fahrenheit : celsius;
}

void DataSet::SetShownLimits(std::size_t c, const ChannelLimits& limits)
{
    if (c >= channels.size())
        return;
    const double kind = KindOf(channels[c]);
    SetLimits(c, LimitsAs(limits, kind, DataFormSupport::KindInTempMode(kind, 0)),
              LimitsAs(limits, kind, DataFormSupport::KindInTempMode(kind, 1)));
}

void DataSet::KeepMovedStamp(std::size_t i, double given, DataFormSupport::DateSeriesStep::Change change)
{
    stamp_moves.Count(i, change);
    moved_stamps.emplace_back(static_cast<std::int32_t>(i), given);
}

std::vector<double> DataSet::StampsAsTaken() const
{
    const std::size_t size = std::min(set_date.size(), static_cast<std::size_t>(sample_count) + 1);
    std::vector<double> stamps(set_date.begin(), set_date.begin() + static_cast<std::ptrdiff_t>(size));
    for (const auto& [index, stamp] : moved_stamps) {
        if (static_cast<std::size_t>(index) < stamps.size())
            stamps[static_cast<std::size_t>(index)] = stamp;
    }
    return stamps;
}

QStringList DataSet::Notices() const
{
    if (data_form_type == DataFormFile)
        return notices;
    return notices + DataNotices::StampMoves(stamp_moves, QStringLiteral("sample"));
}

QStringList DataSet::DataInfoTexts() const
{
    const bool fahrenheit = std::any_of(channels.begin(), channels.end(), [](const ChannelData& c) {
        return !c.values.empty() && DataFormSupport::IsFahrenheitKind(c.values[0]);
    });
    return HardStatusText(hard_stat, fahrenheit ? 1 : 0).mid(0, 7);
}

void DataSet::FitValueRange(ChannelData& channel)
{
    if (channel.values.size() < 2)
        return;
    channel.view.top_value = channel.values[channel.view.max_index] + ValueMargin;
    channel.view.bottom_value = channel.values[channel.view.min_index] - ValueMargin;
}

ViewRange DataSet::FindViewRange(double start, double end) const
{
    if (sample_count < 1 || end < start)
        return {};
    // Stamps are non-decreasing, so the samples in view form one run.
    const auto begin = set_date.begin() + 1;
    const auto stop = set_date.begin() + sample_count + 1;
    const auto low = std::lower_bound(begin, stop, start);
    const auto high = std::upper_bound(low, stop, end);
    if (low == high)
        return {};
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
    if (sampleCount <= 0)
        return 100.0;
    return std::min(100.0, 100.0 * static_cast<double>(rows) / static_cast<double>(sampleCount));
}
