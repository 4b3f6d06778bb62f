#pragma once

#include "ChannelLimits.h"
#include "DataFormSupport.h"
#include "HardStatus.h"
#include "ValueEnvelope.h"
#include "Recording.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Display state of one channel's graph and its statistics. The graph fields (top_value
// to value_grid_step, graph_image) belong to the graph; the index fields and the
// average are kept by the data set.
struct ChannelView {
    double kind = 0.0;
    std::int32_t max_index = 1;
    std::int32_t min_index = 1;
    double top_value = 0.0;
    double bottom_value = 0.0;
    double top_edge_value = 0.0;
    double bottom_edge_value = 0.0;
    double value_per_pixel = 0.0;
    double value_grid_step = 0.0;
    std::int32_t view_min_index = 0;
    std::int32_t view_max_index = 0;
    double view_average = 0.0;
    QImage graph_image;
};

struct ChannelData {
    // The shown recording's channel: element 0 the channel kind, 1..n the samples.
    std::span<const double> values;
    ChannelView view;
    // In the channel's unit; a window sets them through DataSet::SetLimits so that they follow a
    // change of unit. AllDataSet clears them.
    ChannelLimits limits;

    // values[1..]: the samples as the envelope counts them, from 0.
    std::span<const double> Samples() const
    {
        return values.empty() ? std::span<const double>() : std::span<const double>(values).subspan(1);
    }

    // The envelope over the shown samples; follows every load, append and change of unit.
    const ValueEnvelope& Envelope() const { return m_grown ? *m_grown : *m_shared; }
    // Reads `envelope` (the shown recording's, shared with every window that shows it).
    void ShareEnvelope(std::shared_ptr<const ValueEnvelope> envelope);
    // Takes in the samples appended to `values`: a recording growing in place has no envelope
    // to share, so the channel extends one of its own, first copied from the shared one.
    void GrowEnvelope();
    // Gives back the room the channel's own envelope kept for samples to come.
    void TrimEnvelope();

private:
    std::shared_ptr<const ValueEnvelope> m_shared = std::make_shared<const ValueEnvelope>();
    std::shared_ptr<ValueEnvelope> m_grown;
};

// Index range of the samples whose stamps lie in a view; last == 0 when none does.
struct ViewRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool isEmpty() const { return last == 0; }
};

// What one data window shows of a recording: the view of each channel, its limits, and which
// unit it shows. The samples belong to the recording, shared with every other window that shows
// it; `set_date`, `data_type` and the channels' values are views of the shown recording's arrays
// (elements 0..sample_count), valid until the data set next changes.
class DataSet {
public:
    static constexpr std::int32_t RealtimeCapacity = Recording::RealtimeCapacity;

    std::int32_t sample_count = 0;
    std::span<const double> set_date;
    std::span<const int> data_type;
    std::vector<ChannelData> channels;
    int data_form_type = DataFormDownload;
    // The shown recording's status record.
    HardStatus hard_stat{};
    QString default_file_name;
    bool saved = false;
    // What the producer said about how it took the data; AllDataSet takes the recording's.
    QStringList notices;

    // Shows a complete recording, sharing its samples.
    void AllDataSet(std::shared_ptr<const Recording> recording);
    // The same for arrays handed over (copied into a recording of their own): n is the upper
    // bound of `set_date`; channel and mark arrays are cut or extended (with 0) to n.
    void AllDataSet(const std::vector<std::vector<double>>& add_data,
                    const std::vector<double>& set_date_in,
                    const std::vector<int>& data_type_in,
                    int data_form_type_in,
                    const HardStatus& hard_stat_in);

    // The shown recording grew (a live recording appends in place to the recordings it
    // shares): the arrays, extremes and envelopes take in the new samples.
    void Grown();
    // While the shown recording grows: where it is had in another unit, growing as well
    // (ShowTempMode asks it instead of converting a copy that would stay behind). Empty once
    // it stops growing.
    using GrowingSource = std::function<std::shared_ptr<const Recording>(int tempMode)>;
    void SetGrowingSource(GrowingSource source) { m_growing = std::move(source); }

    bool IsFull() const { return sample_count >= RealtimeCapacity; }

    // The envelopes give back the room they kept for samples to come (the end of a recording).
    void TrimToCount();

    // The recording as taken, and as shown (the same one unless the unit differs).
    const std::shared_ptr<const Recording>& Taken() const { return m_taken; }
    const std::shared_ptr<const Recording>& Shown() const { return m_shown; }

    // Channel i's value arrays as they were handed over, whatever unit the channels show, as
    // saving and the journals take them.
    const std::vector<std::vector<double>>& ChannelArrays() const;

    // The unit the temperature and dew point channels show (1 Fahrenheit, else Celsius): the
    // shown recording becomes the recording as taken in that unit, converted at most once and
    // shared with every window showing that unit, so that changing back gives the very figures
    // of before. Extremes, value range and limits follow. False when no channel changed.
    bool ShowTempMode(int tempMode);
    // Channel c's limits in either unit; the channel shows those of its unit.
    void SetLimits(std::size_t c, const ChannelLimits& celsius, const ChannelLimits& fahrenheit);
    // Limits given in the unit channel c shows; the other unit's are converted from them.
    void SetShownLimits(std::size_t c, const ChannelLimits& limits);
    // `set_date` with every stamp as it was handed over, as saving takes it.
    std::vector<double> StampsAsTaken() const;
    // The producer's notices, and for data not read from a file (whose reader names the
    // lines) what the stamp check changed.
    QStringList Notices() const;

    // The first seven display texts of the status record.
    QStringList DataInfoTexts() const;

    // Inline, as a load runs it for every sample of every channel.
    static void UpdateChannelMaxMin(ChannelData& channel, std::int32_t j)
    {
        const std::span<const double> values = channel.values;
        if (j == 1) {
            channel.view.max_index = 1;
            channel.view.min_index = 1;
        }
        if (values[channel.view.max_index] < values[j])
            channel.view.max_index = j;
        if (values[channel.view.min_index] > values[j])
            channel.view.min_index = j;
    }
    static void FitValueRange(ChannelData& channel);

    // Samples whose stamps lie within [start, end], both inclusive.
    ViewRange FindViewRange(double start, double end) const;

    static QString DefaultFileName(const HardStatus& status, double firstStamp);

private:
    // Channel c's limits in both units, as given.
    struct ChannelLimitPair {
        ChannelLimits celsius;
        ChannelLimits fahrenheit;
    };

    // Points the arrays at the shown recording.
    void ViewShown();

    std::shared_ptr<const Recording> m_taken;
    std::shared_ptr<const Recording> m_shown;
    GrowingSource m_growing;
    std::vector<ChannelLimitPair> m_limits;
};

// Progress of the list filling, in percent: 100 x rows / n, never above 100.
double DataSettingProgressRatio(std::int64_t rows, std::int64_t sampleCount);
