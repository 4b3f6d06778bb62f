/*
 * Checks ValueEnvelope against a plain walk over the same values. Build, or Append one value at a
 * time, prepares the envelope; Find returns the smallest and largest number in an inclusive range
 * with their places, ties going to the first or the last place; SumFromStart returns a running
 * total; NaNs are skipped. The later tests tie envelopes to DataSet channels: a channel's envelope
 * follows its shown samples through loading, growing and unit changes, data sets of one shared
 * Recording read the same envelope objects, and a data set that grows makes its own.
 */
#include "ValueEnvelope.h"

#include "DataFormSupport.h"
#include "DataSet.h"
#include "GrowingData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Ties = ValueEnvelope::Ties;

// The extremes and their places as a walk over every value finds them.
ValueEnvelope::Found WalkFind(const std::vector<double>& values, std::int32_t first, std::int32_t last, Ties ties)
{
    // Minimum starts at +infinity and maximum at -infinity, with both places -1, so a range
    // holding only NaNs returns these unchanged.
    ValueEnvelope::Found found{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               -1, -1};
    // first and last are both inclusive, so first == last looks at one value.
    for (std::int32_t p = first; p <= last; ++p) {
        const double x = values[static_cast<std::size_t>(p)];
        if (std::isnan(x))
            continue;
        // With Ties::First only a strictly smaller value replaces the minimum, so the earliest
        // equal place stays; with Ties::Last an equal value also replaces it. For 2, -1, -1 at
        // places 0..2, First gives min_at 1 and Last gives min_at 2.
        if (x < found.min || (ties == Ties::Last && x == found.min)) {
            found.min = x;
            found.min_at = p;
        }
        if (x > found.max || (ties == Ties::Last && x == found.max)) {
            found.max = x;
            found.max_at = p;
        }
    }
    return found;
}

void ExpectFound(const ValueEnvelope::Found& found, const ValueEnvelope::Found& expected, const std::string& where)
{
    EXPECT_EQ(found.min, expected.min) << where;
    EXPECT_EQ(found.max, expected.max) << where;
    EXPECT_EQ(found.min_at, expected.min_at) << where;
    EXPECT_EQ(found.max_at, expected.max_at) << where;
}

// Few distinct values, so that equal extremes are everywhere.
std::vector<double> RepeatingValues(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<double> values(count);
    for (double& x : values)
        x = static_cast<double>(random() % 9) - 4.0;
    return values;
}

struct RangeCase {
    const char* name;
    std::int32_t first;
    std::int32_t last;
};

class ValueEnvelopeRangeTest : public ::testing::TestWithParam<RangeCase> {};

// 70,000 values make four levels above the values.
TEST_P(ValueEnvelopeRangeTest, FindsTheExtremesAndTheirFirstAndLastPlaces)
{
    // Each case is checked under both tie rules, and the label in the failure message names the
    // rule.
    const RangeCase& c = GetParam();
    const std::vector<double> values = RepeatingValues(70000, 3);
    ValueEnvelope envelope;
    envelope.Build(values);
    for (const Ties ties : {Ties::First, Ties::Last})
        ExpectFound(envelope.Find(values, c.first, c.last, ties), WalkFind(values, c.first, c.last, ties),
                    ties == Ties::First ? "first" : "last");
}

// The bounds follow the case names: 16..31 is named one whole block, 0..65535 spans 65,536 values,
// and the later cases end at the last value, 69999.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ValueEnvelopeRangeTest,
    ::testing::Values(RangeCase{"OneValue", 17, 17},
                      RangeCase{"InsideOneBlock", 3, 12},
                      RangeCase{"OneWholeBlock", 16, 31},
                      RangeCase{"MidBlockToMidBlock", 5, 40},
                      RangeCase{"AcrossALevelTwoBlock", 250, 530},
                      RangeCase{"MidBlockAcrossEveryLevel", 7, 69990},
                      RangeCase{"WholeBlocksOfEveryLevel", 0, 65535},
                      RangeCase{"ToTheLastValue", 4097, 69999},
                      RangeCase{"AllValues", 0, 69999}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ValueEnvelopeTest, RandomRangesAgreeWithAWalk)
{
    const std::vector<double> values = RepeatingValues(20000, 11);
    ValueEnvelope envelope;
    envelope.Build(values);
    std::mt19937 random(5);
    for (int i = 0; i < 2000; ++i) {
        // Range lengths alternate between under 50 on odd i and under 20000 on even i, clamped to
        // the last index, so short ranges inside blocks and long ones across levels both occur.
        const auto first = static_cast<std::int32_t>(random() % values.size());
        const auto last = std::min<std::int32_t>(static_cast<std::int32_t>(values.size()) - 1,
                                                 first + static_cast<std::int32_t>(random() % (i % 2 ? 50 : 20000)));
        // i % 3 is non-zero two times in three, so Ties::Last is used twice as often as
        // Ties::First.
        const Ties ties = i % 3 ? Ties::Last : Ties::First;
        ASSERT_NO_FATAL_FAILURE(ExpectFound(envelope.Find(values, first, last, ties),
                                            WalkFind(values, first, last, ties),
                                            std::to_string(first) + ".." + std::to_string(last)));
    }
}

// Appending one value at a time across block ends of every level answers as building does.
TEST(ValueEnvelopeTest, AppendingGivesTheLevelsOfBuilding)
{
    const std::vector<double> values = RepeatingValues(4200, 7);
    ValueEnvelope appended;
    for (std::size_t size = 1; size <= values.size(); ++size) {
        // Each pass shows one more value, so every Append call sees exactly one new value at the
        // end of the span.
        const std::span<const double> shown(values.data(), size);
        appended.Append(shown);
        ASSERT_EQ(appended.size(), static_cast<std::int32_t>(size));
        const auto last = static_cast<std::int32_t>(size) - 1;
        // first is a third of last, e.g. size 4097 gives last 4096 and first 1365, so each range
        // ends on the newest value.
        const std::int32_t first = last / 3;
        ASSERT_NO_FATAL_FAILURE(ExpectFound(appended.Find(shown, first, last, Ties::Last),
                                            WalkFind(values, first, last, Ties::Last), "size " + std::to_string(size)));
    }
    ValueEnvelope built;
    built.Build(values);
    // These ranges start or end next to block edges; the appended envelope must answer exactly as
    // one built in one go.
    for (const auto& [first, last] : {std::pair{0, 4199}, std::pair{15, 4096}, std::pair{255, 4111}})
        ExpectFound(appended.Find(values, first, last, Ties::First), built.Find(values, first, last, Ties::First),
                    std::to_string(first));
}

// The sum is the very figure of a loop adding in order, which pairwise sums would miss.
TEST(ValueEnvelopeTest, SumsFromTheStartAsALoopAddsThem)
{
    std::mt19937 random(9);
    std::vector<double> values(3000);
    for (double& x : values)
        x = static_cast<double>(random() % 100000) / 997.0 + 1e6 * static_cast<double>(random() % 2);
    ValueEnvelope envelope;
    envelope.Build(values);
    double total = 0.0;
    for (std::size_t p = 0; p < values.size(); ++p) {
        total += values[p];
        // SumFromStart(values, p) is compared with the sum of values 0..p inclusive.
        ASSERT_EQ(envelope.SumFromStart(values, static_cast<std::int32_t>(p)), total) << p;
    }
}

TEST(ValueEnvelopeTest, ValuesThatAreNotNumbersTakeNoPart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values = RepeatingValues(600, 4);
    for (std::size_t p = 32; p < 64; ++p) // a whole block and more without a number
        values[p] = nan;
    values[300] = nan;
    ValueEnvelope envelope;
    envelope.Build(values);
    EXPECT_TRUE(envelope.HasNaN());
    // 30..70 holds numbers only at 30, 31 and 64..70 around the NaN stretch; 250..599 includes the
    // NaN at 300.
    for (const auto& [first, last] : {std::pair{0, 599}, std::pair{30, 70}, std::pair{250, 599}}) {
        const ValueEnvelope::Found found = envelope.Find(values, first, last, Ties::Last);
        EXPECT_FALSE(std::isnan(found.min) || std::isnan(found.max));
        ExpectFound(found, WalkFind(values, first, last, Ties::Last), std::to_string(first));
    }
    // 33..62 lies wholly inside the NaN stretch: no place is found, and the extremes are still not
    // NaN.
    const ValueEnvelope::Found none = envelope.Find(values, 33, 62, Ties::First);
    EXPECT_EQ(none.min_at, -1);
    EXPECT_EQ(none.max_at, -1);
    EXPECT_FALSE(std::isnan(none.min) || std::isnan(none.max));

    ValueEnvelope clean;
    // The same seed gives the same values without any NaN.
    clean.Build(RepeatingValues(600, 4));
    EXPECT_FALSE(clean.HasNaN());
}

// The data set keeps each channel's envelope over its shown samples: loaded, appended and
// shown in the other unit.
TEST(ValueEnvelopeTest, FollowsTheDataSetsShownSamples)
{
    // Each array starts with one leading element, a zero stamp and the channel's kind code, ahead
    // of the samples.
    std::vector<double> stamps{0.0};
    std::vector<double> temperature{DataFormSupport::KindTemperatureC};
    for (int i = 0; i < 1000; ++i) {
        stamps.push_back(45000.0 + i / 86400.0);
        // (i % 37) / 4 gives readings from 20.0 to 29.0.
        temperature.push_back(20.0 + (i % 37) / 4.0);
    }
    DataSet data;
    data.AllDataSet({temperature}, stamps, std::vector<int>(stamps.size(), 0), DataFormRealtime, {});
    GrowingData growing(data);
    const auto expectInStep = [&data](const char* when) {
        const ChannelData& channel = data.channels[0];
        // Skipping the leading kind element leaves the samples the walk is compared with.
        const std::vector<double> samples(channel.values.begin() + 1, channel.values.end());
        ASSERT_EQ(channel.Envelope().size(), data.sample_count) << when;
        ExpectFound(channel.Envelope().Find(channel.Samples(), 0, data.sample_count - 1, Ties::First),
                    WalkFind(samples, 0, data.sample_count - 1, Ties::First), when);
    };
    expectInStep("loaded");
    // 99.5 is above every loaded reading, so it becomes the new maximum at the last place.
    growing.OneDataSet({{DataFormSupport::KindTemperatureC, 99.5}}, 45001.0, MarkContinue);
    expectInStep("appended");
    data.ShowTempMode(1);
    expectInStep("in Fahrenheit");
    // -30.0 becomes the new minimum while the samples are shown in the other unit.
    growing.OneDataSet({{DataFormSupport::KindTemperatureC, -30.0}}, 45001.1, MarkContinue);
    expectInStep("appended in Fahrenheit");
    data.ShowTempMode(0);
    expectInStep("back in Celsius");
}

} // namespace

namespace {

// Same layout as above with a second channel: humidity 40 + (i % 23) / 2 runs from 40.0 to 51.0.
std::shared_ptr<const Recording> TwoChannelRecording(int samples)
{
    std::vector<double> stamps{0.0};
    std::vector<double> temperature{DataFormSupport::KindTemperatureC};
    std::vector<double> humidity{DataFormSupport::KindHumidity};
    for (int i = 0; i < samples; ++i) {
        stamps.push_back(45000.0 + i / 86400.0);
        temperature.push_back(20.0 + (i % 37) / 4.0);
        humidity.push_back(40.0 + (i % 23) / 2.0);
    }
    return Recording::FromArrays({temperature, humidity}, stamps, std::vector<int>(stamps.size(), 0), DataFormFile,
                                 {});
}

// Two windows on one recording read one envelope per channel, the recording's, in either unit.
TEST(ValueEnvelopeTest, DataSetsOfOneRecordingShareItsEnvelopes)
{
    const std::shared_ptr<const Recording> recording = TwoChannelRecording(1000);
    DataSet first;
    DataSet second;
    first.AllDataSet(recording);
    second.AllDataSet(recording);
    for (std::size_t c = 0; c < 2; ++c) {
        // Equal addresses show both data sets read the one envelope the recording holds, not
        // copies.
        EXPECT_EQ(&first.channels[c].Envelope(), &second.channels[c].Envelope()) << c;
        EXPECT_EQ(&first.channels[c].Envelope(), recording->Envelope(c).get()) << c;
        EXPECT_EQ(first.channels[c].Envelope().size(), 1000) << c;
    }

    const ValueEnvelope* celsius = &first.channels[0].Envelope();
    ASSERT_TRUE(first.ShowTempMode(1));
    ASSERT_TRUE(second.ShowTempMode(1));
    // After the unit change the channel reads a different envelope, made for the converted
    // samples.
    EXPECT_NE(&first.channels[0].Envelope(), celsius);
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(&first.channels[c].Envelope(), &second.channels[c].Envelope()) << c;
        EXPECT_EQ(&first.channels[c].Envelope(), first.Shown()->Envelope(c).get()) << c;
    }

    // A copy of the recording may be changed, so it makes envelopes of its own.
    const Recording copy = *recording;
    // The copy's envelope pointer differs from the recording's.
    EXPECT_NE(copy.Envelope(0), recording->Envelope(0));
}

// A window on a recording that grows in place extends an envelope of its own; another window
// on the recording as it was keeps the shared one, unchanged.
TEST(ValueEnvelopeTest, GrowingDataSetExtendsItsOwnEnvelope)
{
    const std::shared_ptr<const Recording> recording = TwoChannelRecording(1000);
    DataSet viewer;
    viewer.AllDataSet(recording);
    DataSet data;
    data.AllDataSet(recording);
    GrowingData growing(data);
    // Appending needs a value for each of the two channels.
    ASSERT_TRUE(growing.OneDataSet({{DataFormSupport::KindTemperatureC, 99.5}, {DataFormSupport::KindHumidity, 1.0}},
                                   45001.0, MarkContinue));
    for (std::size_t c = 0; c < 2; ++c) {
        const ValueEnvelope& grown = data.channels[c].Envelope();
        EXPECT_NE(&grown, &viewer.channels[c].Envelope()) << c;
        EXPECT_EQ(grown.size(), 1001) << c;
        // Temperature's new 99.5 tops 29.0, so max_at is 1000; humidity first reaches 51.0 at i =
        // 22, where (22 % 23) / 2 is 11, and ties keep that first place.
        EXPECT_EQ(grown.Find(data.channels[c].Samples(), 0, 1000, Ties::First).max_at, c == 0 ? 1000 : 22) << c;
        // Temperature's first minimum, 20.0, is at 0; humidity's appended 1.0 is its new minimum
        // at 1000.
        EXPECT_EQ(grown.Find(data.channels[c].Samples(), 0, 1000, Ties::First).min_at, c == 0 ? 0 : 1000) << c;
        // The viewer keeps the recording's envelope, still 1000 values long.
        EXPECT_EQ(&viewer.channels[c].Envelope(), recording->Envelope(c).get()) << c;
        EXPECT_EQ(viewer.channels[c].Envelope().size(), 1000) << c;
    }
}

} // namespace
