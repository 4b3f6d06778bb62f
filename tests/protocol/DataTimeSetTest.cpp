/*
 * Tests how DataTime_Set derives each record's time stamp and mark from the working hard status.
 * The inputs are the recording start, the interval value and unit, the record count, the write
 * position and the loop wrap count. It also writes the first and last record times back into that
 * status. The record arrays are 1-based, so element 0 is never a record and each array holds count
 * + 1 elements; DataArray_Redim sizes them that way, and size 0 frees them.
 */
#include "ProtocolTestSupport.h"

#include "DateTimeValue.h"

namespace {

class DataTimeSet : public ::testing::Test {
protected:
    // Each test starts from an initialised hard status and fills in only the slots it needs.
    void SetUp() override { protocol.HardStatus_INIT(); }
    // The record arrays are freed after each test.
    void TearDown() override { protocol.DataArray_Redim(0); }

    void Set(StatusSlot slot, double value)
    {
        protocol.WorkingHardStatus()[slot] = StatusValue::number(value);
    }

    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
};

const double Start = DateTimeValue::FromParts(2024, 5, 1, 10, 0, 0);

TEST_F(DataTimeSet, WithoutWrapRecordsFollowTheStart)
{
    protocol.WorkingHardStatus()[StatusSlot::RecordingStart] = StatusValue::dateTime(Start);
    // Interval unit 0 counts seconds here: the three records are 0, 10 and 20 seconds after the
    // start.
    Set(StatusSlot::IntervalValue, 10);
    Set(StatusSlot::IntervalUnit, 0);
    Set(StatusSlot::RecordCount, 3);
    Set(StatusSlot::WritePosition, 3);
    protocol.DataTime_Set();
    const CommandZEQ02001::RecordArrays& r = protocol.Records();
    ASSERT_EQ(r.timeStamps.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(DateTimeValue::ToParts(r.timeStamps[i]),
                  (DateTimeValue::Parts{2024, 5, 1, 10, 0, (i - 1) * 10}));
    }
    // Only record 1 gets a mark, and element 0 stays 0.
    EXPECT_EQ(r.marks, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(protocol.WorkingHardStatus()[StatusSlot::FirstRecordTime].kind(), StatusValue::Kind::DateTime);
    EXPECT_DOUBLE_EQ(protocol.WorkingHardStatus()[StatusSlot::FirstRecordTime].toDouble(), r.timeStamps[1]);
    EXPECT_DOUBLE_EQ(protocol.WorkingHardStatus()[StatusSlot::LastRecordTime].toDouble(), r.timeStamps[3]);
}

TEST_F(DataTimeSet, AfterOneWrapTheFirstRecordIsTheOldestKept)
{
    protocol.WorkingHardStatus()[StatusSlot::RecordingStart] = StatusValue::dateTime(Start);
    // Unit 1 counts minutes.
    Set(StatusSlot::IntervalValue, 1);
    Set(StatusSlot::IntervalUnit, 1);
    Set(StatusSlot::RecordCount, 15000);
    // After one wrap at write position 100, the oldest record is position 101, written 100 minutes
    // after the start. It becomes record 1, and record 15000 is position 100 of the second pass,
    // at 15099 minutes.
    Set(StatusSlot::WritePosition, 100);
    Set(StatusSlot::LoopWrapCount, 1);
    protocol.DataTime_Set();
    const CommandZEQ02001::RecordArrays& r = protocol.Records();
    ASSERT_EQ(r.timeStamps.size(), 15001u);
    EXPECT_NEAR(r.timeStamps[1], Start + 100 * DateTimeValue::OneMinute, 1e-9);
    EXPECT_NEAR(r.timeStamps[15000], Start + 15099 * DateTimeValue::OneMinute, 1e-9);
    EXPECT_NEAR(protocol.WorkingHardStatus()[StatusSlot::LastRecordTime].toDouble(),
                Start + 15099 * DateTimeValue::OneMinute, 1e-9);
    EXPECT_EQ(r.marks[1], 1);
    EXPECT_EQ(r.marks[2], 0);
    // The value arrays are sized to the same 15001 elements as the stamps.
    EXPECT_EQ(r.rawChannel1.size(), 15001u);
    EXPECT_EQ(r.dewPointF.size(), 15001u);
}

struct MissingCase {
    const char* name;
    StatusSlot emptySlot;
};

class DataTimeSetMissing : public DataTimeSet, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(DataTimeSetMissing, StampsNothingWhenASlotIsEmpty)
{
    protocol.WorkingHardStatus()[StatusSlot::RecordingStart] = StatusValue::dateTime(Start);
    Set(StatusSlot::IntervalValue, 10);
    Set(StatusSlot::RecordCount, 3);
    Set(StatusSlot::WritePosition, 3);
    protocol.WorkingHardStatus()[GetParam().emptySlot] = StatusValue();
    protocol.DataTime_Set();
    // Without a record count the arrays keep only element 0; with the count known they still get
    // four elements. In both cases no first or last time is set.
    const int size = GetParam().emptySlot == StatusSlot::RecordCount ? 1 : 4;
    EXPECT_EQ(protocol.Records().timeStamps.size(), static_cast<std::size_t>(size));
    EXPECT_TRUE(protocol.WorkingHardStatus()[StatusSlot::FirstRecordTime].isEmpty());
    EXPECT_TRUE(protocol.WorkingHardStatus()[StatusSlot::LastRecordTime].isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Slots, DataTimeSetMissing,
                         ::testing::Values(MissingCase{"Start", StatusSlot::RecordingStart},
                                           MissingCase{"Interval", StatusSlot::IntervalValue},
                                           MissingCase{"Count", StatusSlot::RecordCount},
                                           MissingCase{"Position", StatusSlot::WritePosition}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataTimeSet, NoRecordsLeavesOnlyElementZero)
{
    protocol.WorkingHardStatus()[StatusSlot::RecordingStart] = StatusValue::dateTime(Start);
    Set(StatusSlot::IntervalValue, 10);
    // Zero records leave only element 0, and the first record time stays empty.
    Set(StatusSlot::RecordCount, 0);
    Set(StatusSlot::WritePosition, 0);
    protocol.DataTime_Set();
    EXPECT_EQ(protocol.Records().timeStamps.size(), 1u);
    EXPECT_TRUE(protocol.WorkingHardStatus()[StatusSlot::FirstRecordTime].isEmpty());
}

TEST(RecordArrays, RedimZeroFreesThem)
{
    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    // Five records give six elements, element 0 included.
    protocol.DataArray_Redim(5);
    EXPECT_EQ(protocol.Records().temperatureC.size(), 6u);
    protocol.DataArray_Redim(0);
    EXPECT_TRUE(protocol.Records().temperatureC.empty());
    EXPECT_TRUE(protocol.Records().timeStamps.empty());
}

} // namespace
