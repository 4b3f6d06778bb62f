/*
 * Checks how a DataSet shows temperature channels in °C or °F. ShowTempMode converts the shown
 * values, extremes, value range and limits, while ChannelArrays keeps handing out the samples as
 * they were taken. Each test loads data with AllDataSet, where every channel vector starts with
 * its kind code and the samples follow it, so sample indexes start at 1. Converted figures are
 * rounded to two decimals. The tests check that switching back and forth never drifts, that
 * GrowingData appends in the unit shown and that a new load shows its samples in the unit given.
 */
#include "DataSet.h"

#include "DataFormSupport.h"

#include "GrowingData.h"
#include "SpanValues.h"

#include <gtest/gtest.h>

namespace {

using Channels = std::vector<std::vector<double>>;
using DataFormSupport::KindDewPointC;
using DataFormSupport::KindDewPointF;
using DataFormSupport::KindHumidity;
using DataFormSupport::KindTemperatureC;
using DataFormSupport::KindTemperatureF;

// One stamp per channel entry: the first lines up with the kind code and the other four with the
// samples.
const std::vector<double> Stamps{0.0, 45000.0, 45000.001, 45000.002, 45000.003};

// A temperature/humidity recording taken in °C: samples below zero, one at -40 where both
// scales meet, and humidity at both ends of its range.
DataSet CelsiusRecording(int dataKind = DataFormDownload)
{
    DataSet data;
    // Humidity has no temperature kind, so a unit switch must leave it alone; the dew point
    // channel has its own °C kind and converts like temperature.
    data.AllDataSet({{KindTemperatureC, 20.05, -12.34, -40.0, 36.64},
                     {KindHumidity, 45.5, 0.0, 100.0, 62.25},
                     {KindDewPointC, 8.12, -20.5, -45.01, 28.0}},
                    Stamps, {0, 1, 0, 0, 0}, dataKind, {});
    return data;
}

// One channel of CelsiusRecording and what it must show in °F, compared exactly, so the figures
// are the two-decimal results: 20.05 × 1.8 + 32 = 68.09, and -12.34 gives 9.788, shown as 9.79.
struct UnitCase {
    const char* name;
    std::size_t channel;
    std::vector<double> fahrenheit; // as the channel shows it in °F, kind first
};

class DataSetUnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DataSetUnitTest, ChannelsShowTheOtherUnitAndComeBackExactly)
{
    const UnitCase& c = GetParam();
    DataSet data = CelsiusRecording();
    // The °C figures as first shown; every later round in °C must match them exactly.
    const std::vector<double> celsius = AsVector(data.channels[c.channel].values);

    // ShowTempMode returns true when the shown unit changes, and the view's kind follows the unit,
    // so a °C temperature channel then reports KindTemperatureF.
    EXPECT_TRUE(data.ShowTempMode(1));
    EXPECT_EQ(AsVector(data.channels[c.channel].values), c.fahrenheit);
    EXPECT_EQ(data.channels[c.channel].view.kind, c.fahrenheit[0]);

    // Back and forth ten times: the same figures as the first time, in both units.
    for (int i = 0; i < 10; ++i) {
        data.ShowTempMode(0);
        ASSERT_EQ(AsVector(data.channels[c.channel].values), celsius) << "round " << i;
        data.ShowTempMode(1);
        ASSERT_EQ(AsVector(data.channels[c.channel].values), c.fahrenheit) << "round " << i;
    }
    // What is saved are the samples as taken.
    EXPECT_EQ(data.ChannelArrays()[c.channel], celsius);
}

// Humidity keeps its figures and kind; dew point converts like temperature: 8.12 gives 46.616,
// shown as 46.62, and -45.01 gives -49.018, shown as -49.02.
INSTANTIATE_TEST_SUITE_P(
    Channels, DataSetUnitTest,
    ::testing::Values(UnitCase{"Temperature", 0, {KindTemperatureF, 68.09, 9.79, -40.0, 97.95}},
                      UnitCase{"Humidity", 1, {KindHumidity, 45.5, 0.0, 100.0, 62.25}},
                      UnitCase{"DewPoint", 2, {KindDewPointF, 46.62, -4.9, -49.02, 82.4}}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

// Asking for the unit already shown returns false, for a °C download in mode 0 and for a °F file
// in mode 1; a °F file converts to °C the same way, 68 °F to 20 °C.
TEST(DataSetUnitTest, NothingChangesInTheUnitShownAlready)
{
    DataSet data = CelsiusRecording();
    EXPECT_FALSE(data.ShowTempMode(0));
    DataSet fahrenheit;
    fahrenheit.AllDataSet({{KindTemperatureF, 68.0}}, {0.0, 45000.0}, {0}, DataFormFile, {});
    EXPECT_FALSE(fahrenheit.ShowTempMode(1));
    EXPECT_TRUE(fahrenheit.ShowTempMode(0));
    EXPECT_EQ(AsVector(fahrenheit.channels[0].values), (std::vector<double>{KindTemperatureC, 20.0}));
}

TEST(DataSetUnitTest, ExtremesAndValueRangeFollowTheUnit)
{
    DataSet data = CelsiusRecording();
    // The value range is set in °C before the switch: 40 × 1.8 + 32 = 104 and -50 gives -58.
    data.channels[0].view.top_value = 40.0;
    data.channels[0].view.bottom_value = -50.0;
    data.ShowTempMode(1);
    // Index 4 holds 36.64 °C and index 3 holds -40 °C; both keep their place in °F.
    EXPECT_EQ(data.channels[0].view.max_index, 4);
    EXPECT_EQ(data.channels[0].view.min_index, 3);
    EXPECT_DOUBLE_EQ(data.channels[0].view.top_value, 104.0);
    EXPECT_DOUBLE_EQ(data.channels[0].view.bottom_value, -58.0);

    // Two °F samples a hundredth apart are one °C value: the earliest is the extreme there.
    DataSet close;
    close.AllDataSet({{KindTemperatureF, 50.01, 50.02, 49.0}}, {0.0, 1.0, 2.0, 3.0}, {0}, DataFormFile, {});
    // 50.01 °F gives 10.005 °C and 50.02 °F gives 10.011 °C, both shown as 10.01, so in °C the
    // maximum moves to the earlier index 1; back in °F the figures differ again and index 2 is the
    // maximum.
    ASSERT_EQ(close.channels[0].view.max_index, 2);
    close.ShowTempMode(0);
    EXPECT_EQ(AsVector(close.channels[0].values), (std::vector<double>{KindTemperatureC, 10.01, 10.01, 9.44}));
    EXPECT_EQ(close.channels[0].view.max_index, 1);
    close.ShowTempMode(1);
    EXPECT_EQ(close.channels[0].view.max_index, 2);
}

TEST(DataSetUnitTest, LimitsTypedInEitherUnitComeBackAsTyped)
{
    DataSet data = CelsiusRecording();
    // Limits are set while °C is shown; the humidity limits on channel 1 are not converted.
    data.SetShownLimits(0, ChannelLimits{-18.5, 8.0});
    data.SetShownLimits(1, ChannelLimits{30.0, 70.0});
    data.ShowTempMode(1);
    // -18.5 × 1.8 + 32 = -1.3 and 8 × 1.8 + 32 = 46.4.
    EXPECT_EQ(data.channels[0].limits, (ChannelLimits{-1.3, 46.4}));
    EXPECT_EQ(data.channels[1].limits, (ChannelLimits{30.0, 70.0}));

    // Typed in °F: 47 °F is 8.33 °C, and shows as 47 again, not as 46.99.
    data.SetShownLimits(0, ChannelLimits{std::nullopt, 47.0});
    // The limits are replaced whole, so the lower one, given as std::nullopt, stays unset in both
    // units; converting 8.33 back would give 46.994, which is why the typed figure has to be kept.
    for (int i = 0; i < 10; ++i) {
        data.ShowTempMode(0);
        ASSERT_EQ(data.channels[0].limits, (ChannelLimits{std::nullopt, 8.33}));
        data.ShowTempMode(1);
        ASSERT_EQ(data.channels[0].limits, (ChannelLimits{std::nullopt, 47.0}));
    }

    // Given in both units (a logger's alarms): each unit shows its own.
    data.SetLimits(0, ChannelLimits{2.0, 8.0}, ChannelLimits{36.0, 47.0});
    // SetLimits takes the °C pair first and the °F pair second; the channel is in °F here, so the
    // second pair is the one shown.
    EXPECT_EQ(data.channels[0].limits, (ChannelLimits{36.0, 47.0}));
    data.ShowTempMode(0);
    EXPECT_EQ(data.channels[0].limits, (ChannelLimits{2.0, 8.0}));
}

TEST(DataSetUnitTest, ARecordingGoesOnInTheUnitShown)
{
    DataSet data;
    // A realtime recording of one °C channel and one humidity channel; GrowingData is bound to it
    // before the switch to °F.
    data.AllDataSet({{KindTemperatureC, 20.0}, {KindHumidity, 50.0}}, {0.0, 45000.0}, {0, 1}, DataFormRealtime, {});
    GrowingData growing(data);
    data.ShowTempMode(1);
    // The logger's readings still come in °C, the unit the recording started in.
    ASSERT_TRUE(growing.OneDataSet({{KindTemperatureC, 25.0}, {KindHumidity, 51.0}}, 45000.1, MarkContinue));
    // And a reading already in °F joins as it is.
    ASSERT_TRUE(growing.OneDataSet({{KindTemperatureF, 80.6}, {KindHumidity, 52.0}}, 45000.2, MarkContinue));
    // 25 °C shows as 77 and the 80.6 °F reading is kept as given; the saved arrays hold it as
    // (80.6 - 32) / 1.8 = 27 °C.
    EXPECT_EQ(AsVector(data.channels[0].values), (std::vector<double>{KindTemperatureF, 68.0, 77.0, 80.6}));
    // The appended 80.6 is the new maximum, at index 3.
    EXPECT_EQ(data.channels[0].view.max_index, 3);
    EXPECT_EQ(AsVector(data.channels[1].values), (std::vector<double>{KindHumidity, 50.0, 51.0, 52.0}));
    EXPECT_EQ(data.ChannelArrays()[0], (std::vector<double>{KindTemperatureC, 20.0, 25.0, 27.0}));

    data.ShowTempMode(0);
    ASSERT_TRUE(growing.OneDataSet({{KindTemperatureC, 26.0}, {KindHumidity, 53.0}}, 45000.3, MarkContinue));
    EXPECT_EQ(AsVector(data.channels[0].values), (std::vector<double>{KindTemperatureC, 20.0, 25.0, 27.0, 26.0}));
    // After TrimToCount the saved samples equal the °C figures shown.
    data.TrimToCount();
    EXPECT_EQ(data.ChannelArrays()[0], AsVector(data.channels[0].values));
}

TEST(DataSetUnitTest, ANewLoadShowsTheSamplesAsHandedOver)
{
    DataSet data = CelsiusRecording();
    data.ShowTempMode(1);
    // Loading while °F is shown: the new channel shows its °C samples and no limits remain from
    // before.
    data.AllDataSet({{KindTemperatureC, 21.0}}, {0.0, 45000.0}, {0}, DataFormFile, {});
    EXPECT_EQ(AsVector(data.channels[0].values), (std::vector<double>{KindTemperatureC, 21.0}));
    EXPECT_EQ(data.ChannelArrays(), (Channels{{KindTemperatureC, 21.0}}));
    EXPECT_TRUE(data.channels[0].limits.IsEmpty());
}

} // namespace
