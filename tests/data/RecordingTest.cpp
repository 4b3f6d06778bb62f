/*
 * Checks Recording, the shared sample arrays that several DataSet windows show through AllDataSet.
 * Share completes the arrays, and windows point into the same buffers. A window's view changes and
 * unit switches leave the recording untouched, and a growing realtime window works on its own
 * copy. CelsiusRecording builds the recording that each test starts from.
 */
#include "ChannelSummary.h"
#include "DataSet.h"
#include "Recording.h"

#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "GrowingData.h"

#include <gtest/gtest.h>

namespace {

// Three samples of temperature (°C) and humidity, ten seconds apart.
std::shared_ptr<const Recording> CelsiusRecording(int dataFormType = DataFormFile)
{
    const double start = DateTimeValue::FromParts(2024, 3, 5, 13, 0, 0);
    Recording recording;
    recording.data_form_type = dataFormType;
    // Index 0 of the stamps and each channel's first element are not samples; each channel starts
    // with its kind.
    recording.set_date = {0.0, start, start + 10 * DateTimeValue::OneSecond, start + 20 * DateTimeValue::OneSecond};
    // data_type is given for only two entries; Share pads it to one per stamp, as the first test
    // checks.
    recording.data_type = {MarkContinue, MarkRecordStart};
    recording.channels = {{DataFormSupport::KindTemperatureC, 21.5, -3.25, 30.0},
                          {DataFormSupport::KindHumidity, 40.0, 55.5, 60.0}};
    return Recording::Share(std::move(recording));
}

TEST(RecordingTest, ShareCompletesTheArraysAndAWindowDatesTheStatusBySamples)
{
    const std::shared_ptr<const Recording> recording = CelsiusRecording();
    EXPECT_EQ(recording->SampleCount(), 3);
    EXPECT_EQ(recording->data_type, (std::vector<int>{MarkContinue, MarkRecordStart, MarkContinue, MarkContinue}));
    EXPECT_TRUE(recording->hard_stat[StatusSlot::FirstRecordTime].isEmpty()) << "kept as taken";
    EXPECT_EQ(recording->TempMode(), 0);
    DataSet data;
    data.AllDataSet(recording);
    // The window fills the first and last record time from stamps 1 and 3, which the recording's
    // own status lacks.
    EXPECT_EQ(data.hard_stat[StatusSlot::FirstRecordTime], StatusValue::dateTime(recording->set_date[1]));
    EXPECT_EQ(data.hard_stat[StatusSlot::LastRecordTime], StatusValue::dateTime(recording->set_date[3]));
}

TEST(RecordingTest, TwoWindowsOfOneRecordingShareItsSamples)
{
    const std::shared_ptr<const Recording> recording = CelsiusRecording();
    DataSet first;
    DataSet second;
    first.AllDataSet(recording);
    second.AllDataSet(recording);
    // Equal data pointers show that neither window holds a copy.
    EXPECT_EQ(first.set_date.data(), recording->set_date.data());
    EXPECT_EQ(second.set_date.data(), recording->set_date.data());
    for (std::size_t c = 0; c < recording->channels.size(); ++c) {
        EXPECT_EQ(first.channels[c].values.data(), recording->channels[c].data());
        EXPECT_EQ(second.channels[c].values.data(), recording->channels[c].data());
    }
}

TEST(RecordingTest, ZoomingAWindowLeavesTheRecordingAlone)
{
    const std::shared_ptr<const Recording> recording = CelsiusRecording();
    const std::vector<double> before = recording->channels[0];
    DataSet data;
    data.AllDataSet(recording);
    // Changing one window's view and statistics must not reach the shared values.
    data.channels[0].view.top_value = 100.0;
    data.channels[0].view.bottom_value = -100.0;
    ChannelSummary::SetViewStatistics(
        data.channels[0].view,
        ChannelSummary::ExtremesOf(data, 0, data.FindViewRange(recording->set_date[2], recording->set_date[3])));
    EXPECT_EQ(recording->channels[0], before);
    DataSet other;
    other.AllDataSet(recording);
    // A new window still gets the default top of the maximum 30.0 plus 2.5, so the first window's
    // 100.0 stayed with that window.
    EXPECT_EQ(other.channels[0].view.top_value, 30.0 + 2.5);
}

TEST(RecordingTest, WindowsShowingOneUnitShareOneConversionAndGoBackToTheSamplesAsTaken)
{
    const std::shared_ptr<const Recording> recording = CelsiusRecording();
    DataSet first;
    DataSet second;
    first.AllDataSet(recording);
    second.AllDataSet(recording);
    ASSERT_TRUE(first.ShowTempMode(1));
    ASSERT_TRUE(second.ShowTempMode(1));
    // Both windows showing °F use the same converted buffer.
    EXPECT_EQ(first.Shown(), second.Shown());
    EXPECT_EQ(first.channels[0].values.data(), second.channels[0].values.data());
    EXPECT_EQ(first.channels[0].values[0], DataFormSupport::KindTemperatureF);
    EXPECT_EQ(first.channels[0].values[1], DataFormSupport::SampleAs(21.5, DataFormSupport::KindTemperatureC,
                                                                     DataFormSupport::KindTemperatureF));
    EXPECT_EQ(first.channels[1].values[2], 55.5) << "humidity keeps its values";
    EXPECT_EQ(first.ChannelArrays(), recording->channels) << "saved as taken";

    ASSERT_TRUE(first.ShowTempMode(0));
    // Switching back points the window at the recording's own buffer again.
    EXPECT_EQ(first.channels[0].values.data(), recording->channels[0].data());
    EXPECT_EQ(first.channels[0].values[2], -3.25);
    // Asking for the unit already shown returns false.
    EXPECT_FALSE(first.ShowTempMode(0));
}

TEST(RecordingTest, AGrowingRecordingIsACopyNotTheSharedRecording)
{
    const std::shared_ptr<const Recording> recording = CelsiusRecording(DataFormRealtime);
    DataSet live;
    DataSet other;
    live.AllDataSet(recording);
    other.AllDataSet(recording);
    // GrowingData works on the realtime window, and the appended sample goes into that window
    // only.
    GrowingData growing(live);
    live.ShowTempMode(1);
    const double stamp = recording->set_date[3] + 10 * DateTimeValue::OneSecond;
    ASSERT_TRUE(growing.OneDataSet({{DataFormSupport::KindTemperatureC, 25.0}, {DataFormSupport::KindHumidity, 50.0}},
                                   stamp, MarkContinue));
    EXPECT_EQ(live.sample_count, 4);
    EXPECT_EQ(live.channels[0].values[4],
              DataFormSupport::SampleAs(25.0, DataFormSupport::KindTemperatureC, DataFormSupport::KindTemperatureF));
    EXPECT_EQ(live.ChannelArrays()[0][4], 25.0) << "kept as taken";
    // The shared recording and the other window keep three samples and the shared buffer.
    EXPECT_EQ(recording->SampleCount(), 3);
    EXPECT_EQ(other.sample_count, 3);
    EXPECT_EQ(other.set_date.data(), recording->set_date.data());
}

} // namespace
