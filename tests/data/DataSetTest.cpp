/*
 * Checks DataSet loading through AllDataSet and growth through GrowingData. Element 0 of each
 * array holds the channel kind or a placeholder stamp, and arrays are cut or padded to the stamp
 * count. Stamps are forced into order and range, with moves recorded and told as notices. Tests
 * also cover first and last record times, the default file name, the saved flag, extremes with
 * view margins, view ranges, real-time capacity, info texts and the progress ratio. Appends one by
 * one must end with the same indexes, stamps and status a single load gives.
 */
#include "DataSet.h"

#include "ChannelSummary.h"
#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "LangageSet.h"

#include "GrowingData.h"
#include "SpanValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Channels = std::vector<std::vector<double>>;

// Interval 10 with unit 0 is ten seconds; the recognition name starts the default file name.
HardStatus StatusNamed(const QString& name)
{
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    status[StatusSlot::Firmware] = StatusValue::text(QStringLiteral("v1.02"));
    status[StatusSlot::IntervalValue] = StatusValue::number(10);
    status[StatusSlot::IntervalUnit] = StatusValue::number(0);
    status[StatusSlot::RecordCount] = StatusValue::number(3);
    status[StatusSlot::RecognitionName] = StatusValue::text(name);
    return status;
}

// Prepends the placeholder stamp of element 0, so the listed stamps are samples 1 onward.
std::vector<double> Stamps(std::initializer_list<double> values)
{
    std::vector<double> stamps{0.0};
    stamps.insert(stamps.end(), values);
    return stamps;
}

TEST(DataSetTest, LoadKeepsCopiesChecksStampsAndWritesFirstAndLastTime)
{
    const double start = DateTimeValue::FromParts(2024, 3, 5, 13, 22, 7);
    // start - 1.0 is a day earlier and is raised to start; 80000.0 is set to
    // DataFormSupport::DateHighest.
    const std::vector<double> stamps = Stamps({start, start - 1.0, start + 2.0, 80000.0});
    const Channels channels = {{11, 20.5, 21.0, 19.5, 22.0}, {13, 40, 41, 42, 43}, {14, 5, 6, 7, 8}};

    DataSet data;
    // Marks {0, 1} cover only element 0 and sample 1; data_type is padded with 0 for the rest.
    data.AllDataSet(channels, stamps, {0, 1}, DataFormDownload, StatusNamed(QStringLiteral("AB12")));

    EXPECT_EQ(data.sample_count, 4);
    EXPECT_EQ(AsVector(data.set_date), Stamps({start, start, start + 2.0, DataFormSupport::DateHighest}));
    EXPECT_EQ(AsVector(data.data_type), (std::vector<int>{0, 1, 0, 0, 0}));
    ASSERT_EQ(data.channels.size(), 3u);
    EXPECT_EQ(AsVector(data.channels[1].values), channels[1]);
    EXPECT_EQ(data.channels[2].view.kind, 14.0);
    EXPECT_EQ(data.hard_stat[StatusSlot::FirstRecordTime], StatusValue::dateTime(start));
    EXPECT_EQ(data.hard_stat[StatusSlot::LastRecordTime],
              StatusValue::dateTime(DataFormSupport::DateHighest));
    // Name, then yyMMdd and HHmmss of the first stamp: 2024/03/05 13:22:07 gives 240305_132207.
    EXPECT_EQ(data.default_file_name, QStringLiteral("AB12_240305_132207"));
    EXPECT_FALSE(data.saved);
}

TEST(DataSetTest, ArraysAreCutOrExtendedToTheStampCount)
{
    DataSet data;
    // Three stamps make three samples: the first channel loses 4 and 5, the second is padded with
    // zeros, and the marks grow to match.
    data.AllDataSet({{11, 1, 2, 3, 4, 5}, {13, 7}}, Stamps({1, 2, 3}), {0}, DataFormDownload, {});
    EXPECT_EQ(AsVector(data.channels[0].values), (std::vector<double>{11, 1, 2, 3}));
    EXPECT_EQ(AsVector(data.channels[1].values), (std::vector<double>{13, 7, 0, 0}));
    EXPECT_EQ(AsVector(data.data_type), (std::vector<int>{0, 0, 0, 0}));
}

struct SavedCase {
    int kind;
    bool saved;
};

void PrintTo(const SavedCase& c, std::ostream* os)
{
    *os << "kind " << c.kind;
}

class DataSetSavedTest : public ::testing::TestWithParam<SavedCase> {};

TEST_P(DataSetSavedTest, FileDataNeedsNoSave)
{
    DataSet data;
    data.AllDataSet({{11, 1}}, Stamps({1}), {0}, GetParam().kind, {});
    // Only data from a file starts as saved; downloaded and real-time data start unsaved.
    EXPECT_EQ(data.saved, GetParam().saved);
    EXPECT_EQ(data.data_form_type, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataSetSavedTest,
                         ::testing::Values(SavedCase{DataFormDownload, false},
                                           SavedCase{DataFormRealtime, false},
                                           SavedCase{DataFormFile, true}));

TEST(DataSetTest, DefaultFileNameKeepsBlankPadding)
{
    const double stamp = DateTimeValue::FromParts(2009, 1, 5, 14, 30, 0);
    // The name is used as given, trailing blanks included.
    EXPECT_EQ(DataSet::DefaultFileName(StatusNamed(QStringLiteral("A   ")), stamp),
              QStringLiteral("A   _090105_143000"));
}

struct ExtremeCase {
    std::vector<double> values; // element 0 the kind
    int maxIndex;
    int minIndex;
};

void PrintTo(const ExtremeCase& c, std::ostream* os)
{
    *os << c.values.size() - 1 << " samples, max at " << c.maxIndex << ", min at " << c.minIndex;
}

class WholeSetExtremesTest : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(WholeSetExtremesTest, EarliestOfEqualExtremesWins)
{
    const ExtremeCase& c = GetParam();
    std::vector<double> stamps(c.values.size(), 0.0);
    for (std::size_t j = 1; j < stamps.size(); ++j)
        stamps[j] = static_cast<double>(j);

    DataSet loaded;
    loaded.AllDataSet({c.values}, stamps, {0}, DataFormDownload, {});
    // In the first case 9 is at samples 3 and 7 and 0 at 8 and 9; the earlier sample wins both
    // times.
    EXPECT_EQ(loaded.channels[0].view.max_index, c.maxIndex);
    EXPECT_EQ(loaded.channels[0].view.min_index, c.minIndex);
    // The view keeps a margin of 2.5 above the maximum and below the minimum.
    EXPECT_DOUBLE_EQ(loaded.channels[0].view.top_value, c.values[c.maxIndex] + 2.5);
    EXPECT_DOUBLE_EQ(loaded.channels[0].view.bottom_value, c.values[c.minIndex] - 2.5);

    // Appending sample by sample ends with the same indexes.
    DataSet grown;
    // Only sample 1 is loaded and the rest are appended one at a time, so the update must keep the
    // earliest extreme as a full scan does.
    grown.AllDataSet({{c.values[0], c.values[1]}}, {0.0, 1.0}, {0, 1}, DataFormRealtime, {});
    GrowingData growing(grown);
    for (std::size_t j = 2; j < c.values.size(); ++j)
        ASSERT_TRUE(growing.OneDataSet({{0.0, c.values[j]}}, static_cast<double>(j), MarkContinue));
    EXPECT_EQ(grown.channels[0].view.max_index, c.maxIndex);
    EXPECT_EQ(grown.channels[0].view.min_index, c.minIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeSetExtremesTest,
    ::testing::Values(ExtremeCase{{11, 1, 2, 9, 4, 5, 6, 9, 0, 0}, 3, 8},
                      ExtremeCase{{13, 5, 5, 5}, 1, 1},
                      ExtremeCase{{12, -3, 7, -3, 7}, 2, 1},
                      ExtremeCase{{11, 4}, 1, 1}));

TEST(DataSetTest, ViewStatisticsCoverTheSamplesWithinTheRangeInclusive)
{
    DataSet data;
    data.AllDataSet({{11, 3, 8, 1, 8, 1, 6}}, Stamps({10, 20, 30, 40, 50, 60}), {0}, DataFormDownload, {});

    // Stamps 20 to 50 pick samples 2 to 5 (8, 1, 8, 1): the first 8 is at sample 2, the first 1 at
    // sample 3, and the average is 4.5.
    const RangeFigures::Extremes view = ChannelSummary::ExtremesOf(data, 0, data.FindViewRange(20, 50));
    EXPECT_EQ(view.max_index, 2);
    EXPECT_EQ(view.min_index, 3);
    EXPECT_DOUBLE_EQ(view.average, (8.0 + 1 + 8 + 1) / 4);

    // A range past the last stamp is empty and gives zero indexes and a zero average.
    const RangeFigures::Extremes none = ChannelSummary::ExtremesOf(data, 0, data.FindViewRange(61, 70));
    EXPECT_EQ(none.max_index, 0);
    EXPECT_EQ(none.min_index, 0);
    EXPECT_EQ(none.average, 0.0);
}

TEST(DataSetTest, ViewRangeFindsEqualStampsAtBothEnds)
{
    DataSet data;
    data.AllDataSet({{11, 1, 2, 3, 4, 5}}, Stamps({1, 2, 2, 2, 3}), {0}, DataFormDownload, {});
    // Samples 2, 3 and 4 all carry stamp 2, and the range takes in the whole run.
    const ViewRange range = data.FindViewRange(2, 2);
    EXPECT_EQ(range.first, 2);
    EXPECT_EQ(range.last, 4);
    // Ranges wholly after or before the stamps are empty.
    EXPECT_TRUE(data.FindViewRange(3.5, 9).isEmpty());
    EXPECT_TRUE(data.FindViewRange(0, 0.5).isEmpty());
}

TEST(DataSetTest, AppendUpdatesStatusAndMarks)
{
    const double start = DateTimeValue::FromParts(2024, 1, 1, 12, 0, 0);
    DataSet data;
    data.AllDataSet({{11, 20.0}, {13, 50.0}, {14, 9.0}}, {0.0, start}, {0, 1}, DataFormRealtime,
                    StatusNamed(QStringLiteral("RT01")));
    GrowingData growing(data);
    // Set here so the append can be seen to clear it.
    data.saved = true;

    ASSERT_TRUE(growing.OneDataSet({{0, 21.0}, {0, 51.0}, {0, 10.0}}, start + DateTimeValue::OneSecond, MarkPauseEnd));
    EXPECT_EQ(data.sample_count, 2);
    EXPECT_EQ(data.data_type[2], MarkPauseEnd);
    EXPECT_EQ(data.channels[1].values[2], 51.0);
    EXPECT_EQ(data.hard_stat[StatusSlot::RecordCount], StatusValue::number(2));
    EXPECT_EQ(data.hard_stat[StatusSlot::FirstRecordTime], StatusValue::dateTime(start));
    EXPECT_EQ(data.hard_stat[StatusSlot::LastRecordTime],
              StatusValue::dateTime(start + DateTimeValue::OneSecond));
    EXPECT_FALSE(data.saved);
    // 21.0 beats 20.0, so the maximum moves to the new sample.
    EXPECT_EQ(data.channels[0].view.max_index, 2);
}

// Checking only the new stamp gives the same series as checking the whole series again.
TEST(DataSetTest, AppendedStampsMatchACheckOfTheWholeSeries)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-3.0, 4.0);
    // Steps from -3 to 4 sometimes go back, and a few stamps are replaced by -50 or 90000, far
    // outside the rest.
    std::uniform_int_distribution<int> wild(0, 40);

    DataSet data;
    std::vector<double> handed{0.0, 100.0};
    data.AllDataSet({{11, 0.0}}, handed, {0, 1}, DataFormRealtime, {});
    GrowingData growing(data);
    double stamp = 100.0;
    for (int i = 0; i < 5000; ++i) {
        stamp += step(random);
        double given = stamp;
        if (wild(random) == 0)
            given = -50.0;
        else if (wild(random) == 0)
            given = 90000.0;
        handed.push_back(given);
        ASSERT_TRUE(growing.OneDataSet({{0.0, static_cast<double>(i)}}, given, MarkContinue));
    }
    std::vector<double> whole = handed;
    // DateSeriesCheck fixes a whole series in place; the appended stamps, each checked only
    // against those before, must end the same.
    DataFormSupport::DateSeriesCheck(whole);
    EXPECT_EQ(AsVector(data.set_date), whole);
}

TEST(DataSetTest, RealtimeSetStopsAtCapacityAndTrims)
{
    DataSet data;
    data.AllDataSet({{11, 0.0}}, {0.0, 1.0}, {0, 1}, DataFormRealtime, {});
    GrowingData growing(data);
    for (int j = 2; j <= DataSet::RealtimeCapacity; ++j)
        ASSERT_TRUE(growing.OneDataSet({{0.0, static_cast<double>(j)}}, 1.0 + j * DateTimeValue::OneSecond, MarkContinue));
    EXPECT_TRUE(data.IsFull());
    // Once full, an append is refused and the set stays as it was.
    EXPECT_FALSE(growing.OneDataSet({{0.0, 1.0}}, 2.0, MarkContinue));
    EXPECT_EQ(data.sample_count, DataSet::RealtimeCapacity);
    EXPECT_EQ(data.channels[0].values.back(), static_cast<double>(DataSet::RealtimeCapacity));

    // TrimToCount leaves the stamps and every channel at the sample count plus element 0.
    data.TrimToCount();
    EXPECT_EQ(data.set_date.size(), static_cast<std::size_t>(DataSet::RealtimeCapacity) + 1);
    EXPECT_EQ(data.channels[0].values.size(), data.set_date.size());
}

TEST(DataSetTest, DataInfoTextsAreTheFirstSevenStatusTexts)
{
    DataSet data;
    data.AllDataSet({{11, 1}}, Stamps({DateTimeValue::FromParts(2009, 1, 5, 14, 30, 0)}), {0},
                    DataFormDownload, StatusNamed(QStringLiteral("AB12")));
    const QStringList texts = data.DataInfoTexts();
    // Text 0 is the name, 1 the first record time and 3 the interval with its unit and a trailing
    // blank.
    ASSERT_EQ(texts.size(), 7);
    EXPECT_EQ(texts[0], QStringLiteral("AB12"));
    EXPECT_EQ(texts[1], QStringLiteral("2009/01/05 14:30:00"));
    EXPECT_EQ(texts[3], QStringLiteral("10Second "));
}

struct RatioCase {
    std::int64_t rows;
    std::int64_t n;
    double ratio;
};

void PrintTo(const RatioCase& c, std::ostream* os)
{
    *os << c.rows << " of " << c.n;
}

class ProgressRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(ProgressRatioTest, NeverAboveHundred)
{
    // The ratio is rows over samples in percent, capped at 100, and 100 when there are no samples.
    EXPECT_DOUBLE_EQ(DataSettingProgressRatio(GetParam().rows, GetParam().n), GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressRatioTest,
                         ::testing::Values(RatioCase{0, 200, 0.0}, RatioCase{50, 200, 25.0},
                                           RatioCase{200, 200, 100.0}, RatioCase{300, 200, 100.0},
                                           RatioCase{0, 0, 100.0}));

// ---- stamps the check moved are said, and saved as they were taken -------------------------

struct MovedCase {
    const char* what;
    // Given stamps are seconds after start for samples 1 onward; moved counts the stamps the check
    // changed.
    std::vector<double> given; // seconds after the start
    int data_form_type;
    QStringList notices;
    std::size_t moved;
};

void PrintTo(const MovedCase& c, std::ostream* os)
{
    *os << c.what;
}

class StampMoveTest : public ::testing::TestWithParam<MovedCase> {};

TEST_P(StampMoveTest, TheOrderedAxisTheNoticeAndTheStampsAsTaken)
{
    const MovedCase& c = GetParam();
    const double start = DateTimeValue::FromParts(2024, 3, 5, 13, 0, 0);
    std::vector<double> given{0.0};
    Channels channels{{11}};
    for (const double seconds : c.given) {
        given.push_back(start + seconds * DateTimeValue::OneSecond);
        channels[0].push_back(20.0 + seconds);
    }
    DataSet data;
    // Each value is 20 plus its given seconds, so a value that moved with the reorder would show.
    data.AllDataSet(channels, given, {0}, c.data_form_type, StatusNamed(QStringLiteral("AB12")));

    EXPECT_TRUE(std::is_sorted(data.set_date.begin() + 1, data.set_date.end()));
    // set_date holds the ordered axis, while StampsAsTaken returns the stamps exactly as handed
    // in.
    EXPECT_EQ(data.StampsAsTaken(), given);
    EXPECT_EQ(data.Taken()->moved_stamps.size(), c.moved);
    // A notice names the first sample that goes back or leaves the range, with how many moved:
    // reversed stamps move samples 2-4, a swap moves only sample 3, and file data records its
    // moves without a notice.
    EXPECT_EQ(data.Notices(), c.notices);
    if (c.moved == 0) {
        // A set already in order leaves moved_stamps unallocated.
        EXPECT_EQ(data.Taken()->moved_stamps.capacity(), 0u) << "data in order cost nothing extra";
    }
    EXPECT_EQ(AsVector(data.channels[0].values), channels[0]) << "values stay with their samples";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StampMoveTest,
    ::testing::Values(
        MovedCase{"InOrder", {0, 10, 10, 20}, DataFormDownload, {}, 0},
        MovedCase{"Reversed", {30, 20, 10, 0}, DataFormDownload,
                  {QStringLiteral("time goes back at sample 2: 3 samples were moved up to keep the time in order")}, 3},
        MovedCase{"TwoSwapped", {0, 20, 10, 30}, DataFormRealtime,
                  {QStringLiteral("time goes back at sample 3: 1 sample was moved up to keep the time in order")}, 1},
        MovedCase{"Beyond2100", {0, 10, 3e9}, DataFormDownload,
                  {QStringLiteral("a time before 1899/12/30 or after 2100/01/01 at sample 3: 1 sample was moved to that "
                                  "limit")},
                  1},
        // A file's reader names the lines itself.
        MovedCase{"ReversedFile", {30, 20, 10, 0}, DataFormFile, {}, 3}),
    [](const auto& info) { return std::string(info.param.what); });

// A real-time recording across a change of the computer's clock: the graph and the list keep
// their ordered axis, the notice says so, and a save writes each sample's measured time.
TEST(StampMoveRealtimeTest, AClockSetBackKeepsTheMeasuredTimes)
{
    const double start = DateTimeValue::FromParts(2024, 3, 5, 13, 0, 0);
    const double hour = 3600 * DateTimeValue::OneSecond;
    const std::vector<double> measured{0.0,
                                       start,
                                       start + 10 * DateTimeValue::OneSecond,
                                       start + 20 * DateTimeValue::OneSecond - hour,
                                       start + 30 * DateTimeValue::OneSecond - hour,
                                       start + 2 * hour};
    DataSet data;
    // Only sample 1 is loaded; the rest arrive one by one, as in a recording.
    data.AllDataSet({{11, 20.0}}, {0.0, measured[1]}, {0, 1}, DataFormRealtime, {});
    GrowingData growing(data);
    for (std::size_t j = 2; j < measured.size(); ++j)
        ASSERT_TRUE(growing.OneDataSet({{0.0, 20.0 + static_cast<double>(j)}}, measured[j], MarkContinue));

    // Samples 3 and 4 fall an hour behind and are raised to sample 2's time; sample 5, two hours
    // on, is ahead again and stays.
    EXPECT_EQ(data.set_date[3], measured[2]);
    EXPECT_EQ(data.set_date[4], measured[2]);
    EXPECT_EQ(data.set_date[5], measured[5]);
    // The measured times, including the hour back, are all kept for a save.
    EXPECT_EQ(data.StampsAsTaken(), measured);
    EXPECT_EQ(data.Notices(),
              QStringList{QStringLiteral("time goes back at sample 3: 2 samples were moved up to keep the time in order")});
}

} // namespace
