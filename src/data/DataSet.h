#pragma once

#include "ChannelLimits.h"
#include "DataFormSupport.h"
#include "HardStatus.h"
#include "ValueEnvelope.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// Data kinds of a data window (`data_form_type`).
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
    std::vector<double> values; // element 0 the channel kind, 1..n the samples
    ChannelView view;
    // In the channel's unit; a window sets them through DataSet::SetLimits so that they follow a
    // change of unit. AllDataSet clears them.
    ChannelLimits limits;
    // Over the shown samples; follows every load, append and change of unit.
    ValueEnvelope envelope;

    // values[1..]: the samples as the envelope counts them, from 0.
    std::span<const double> Samples() const
    {
        return values.empty() ? std::span<const double>() : std::span<const double>(values).subspan(1);
    }
};

// Index range of the samples whose stamps lie in a view; last == 0 when none does.
struct ViewRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool isEmpty() const { return last == 0; }
};

// The samples of one data window. Every array (set_date, data_type and the channels'
// values) holds elements 0..sample_count.
class DataSet {
public:
    // A real-time recording ends by itself at this many samples.
    static constexpr std::int32_t RealtimeCapacity = 500000;

    std::int32_t sample_count = 0;
    std::vector<double> set_date;
    std::vector<int> data_type;
    std::vector<ChannelData> channels;
    int data_form_type = DataFormDownload;
    HardStatus hard_stat{};
    QString default_file_name;
    bool saved = false;
    // What the producer said about how it took the data (a file's reader: a line left out,
    // where time goes back); AllDataSet clears it.
    QStringList notices;
    // What the stamp check changed, counted by sample, and the stamps as handed over wherever
    // it changed them, so that a save writes each sample's time as it was read or measured.
    // Empty while time only goes forward: data in order cost nothing extra.
    DataFormSupport::DateSeriesMoves stamp_moves;
    std::vector<std::pair<std::int32_t, double>> moved_stamps;

    // Loads a complete data set; the arrays are copied. n is the upper bound of
    // `set_date`; channel and mark arrays are cut or extended (with 0) to n.
    void AllDataSet(const std::vector<std::vector<double>>& add_data,
                    const std::vector<double>& set_date_in,
                    const std::vector<int>& data_type_in,
                    int data_form_type_in,
                    const HardStatus& hard_stat_in);

    // Appends one real-time sample: element 1 of each channel array in `add_data` is the
    // new value. Returns false, adding nothing, once the capacity is reached.
    bool OneDataSet(const std::vector<std::vector<double>>& add_data, double stamp, int mark);

    bool IsFull() const { return sample_count >= RealtimeCapacity; }

    // Frees the room reserved for a running real-time recording (RealEnd).
    void TrimToCount();

    // Channel i's value arrays as they were handed over, whatever unit the channels show, as
    // saving and the journals take them.
    std::vector<std::vector<double>> ChannelArrays() const;

    // The unit the temperature and dew point channels show (1 Fahrenheit, else Celsius). Their
    // values, extremes, value range and limits are made again from the samples as handed over
    // and the limits as given, each converted at most once, so that changing back gives the
    // very figures of before. False when no channel changed.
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
        const std::vector<double>& values = channel.values;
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
    // What a channel's shown values and limits are made from.
    struct ChannelSource {
        double kind = 0.0; // as handed over
        // The samples as handed over while the channel shows them in the other unit; empty
        // while it shows them as they are.
        std::vector<double> values;
        ChannelLimits celsius;
        ChannelLimits fahrenheit;
    };

    // Stamp i as it was handed over, which the check changed.
    void KeepMovedStamp(std::size_t i, double given, DataFormSupport::DateSeriesStep::Change change);
    static void ShowKind(ChannelData& channel, ChannelSource& source, double kind);

    std::vector<ChannelSource> m_sources;
};

// Progress of the list filling, in percent: 100 x rows / n, never above 100.
double DataSettingProgressRatio(std::int64_t rows, std::int64_t sampleCount);
