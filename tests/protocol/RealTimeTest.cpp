/*
 * Checks real-time sampling through the ZEQ02001 protocol. Each sample starts a real-time mode on
 * the core, which queues the read frames 31 and 32, and the recording link's finish hands the
 * replies back as the engine would. The fixture fixes the clock, loads a model into the protocol's
 * working status and gives the core a recording data window, so converted samples land in that
 * window's data sets. A first-mode sample makes a whole data set with the status, and each
 * next-mode sample appends one timestamped reading. Further tests cover the temperature unit, hex
 * count parsing, dropped samples, and failed or mis-echoed runs.
 */
#include "ProtocolTestSupport.h"

#include "ApplicationStatus.h"
#include "Clock.h"
#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "LangageSet.h"
#include "CommandZEQ02001.h"
#include "Sensirion.h"
#include "ThermistorTdkNtcg.h"

namespace {

using DataFormSupport::Round2;

class RealTime : public ProtocolFixture {
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        // The source returns the member now, so a test can move time between samples and each
        // reading takes the clock as it is at that point.
        Clock::SetNowSource([this] { return now; });
        useModel(QStringLiteral("KV710-TH"));
        core.Adopt(&window);
        // A real-time recording follows a connection: the link settings are in force.
        link.portCloses = 0;
        link.portSettings = 0;
    }
    void TearDown() override
    {
        Clock::SetNowSource(nullptr);
        // The unit setting is static state shared by every test, so it goes back to 0, the Celsius
        // setting, before the next test runs.
        ApplicationStatus::SetTempMode(0);
        ProtocolFixture::TearDown();
    }

    // Sets both the protocol's model name, which decides the channels, and the working status
    // copy, whose recognition name RT01 shows up in the first data set's hard status.
    void useModel(const QString& model)
    {
        protocol.SetModelName(model);
        protocol.WorkingHardStatus()[StatusSlot::Model] = StatusValue::text(model);
        protocol.WorkingHardStatus()[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("RT01"));
    }

    // One complete run: start the mode, then finish with the replies to 31 and 32 in the order
    // they were queued; field1 is the channel 1 count and field2 the channel 2 count.
    void sample(quint16 mode, const QString& field1, const QString& field2)
    {
        core.CommandModeStart(mode);
        link.finish({Reply("31", field1), Reply("32", field2)});
    }

    // Fixed at 2024-03-05 13:22:07; FirstSampleLoadsTheRegisteredWindow expects this value as the
    // second set date.
    double now = DateTimeValue::FromParts(2024, 3, 5, 13, 22, 7);
    RecordingDataWindow window;
};

TEST_F(RealTime, ModesQueueTheTwoReadsWithoutTouchingThePort)
{
    // Both real-time modes queue only the two bare reads, and the port counters cleared in SetUp
    // stay 0, so a sample neither closes nor reconfigures the port.
    for (const quint16 mode : {CommandZEQ02001::ModeRealFirst, CommandZEQ02001::ModeRealNext}) {
        core.CommandModeStart(mode);
        EXPECT_EQ(link.runs.back().frames, (QList<QByteArray>{"31 \r", "32 \r"})) << mode;
    }
    EXPECT_EQ(link.portCloses, 0);
    EXPECT_EQ(link.portSettings, 0);
}

// The counts 0x1964 and 0x05DC are 6500 and 1500, the values passed to HumiditySensorConvert below
// to build the expected channels.
TEST_F(RealTime, FirstSampleLoadsTheRegisteredWindow)
{
    window.RealStart(10);
    sample(CommandZEQ02001::ModeRealFirst, "1964", "05DC");

    ASSERT_EQ(window.allDataSets.size(), 1u);
    const RecordingDataWindow::AllData& data = window.allDataSets.front();
    double rh = 0, tc = 0, dc = 0, tf = 0, df = 0;
    SENSIRION::HumiditySensorConvert(6500, 1500, rh, tc, dc, tf, df);
    // Each channel is its kind followed by the value rounded to two places: temperature as 11,
    // humidity as 13, and the third converted value dc as 14.
    EXPECT_EQ(data.channels, (std::vector<std::vector<double>>{
                                 {11, Round2(tc)}, {13, Round2(rh)}, {14, Round2(dc)}}));
    // The data set carries two dates, 0.0 and the sample time, with data types 0 and 1 and form
    // type 1.
    EXPECT_EQ(data.setDate, (std::vector<double>{0.0, now}));
    EXPECT_EQ(data.dataType, (std::vector<int>{0, 1}));
    EXPECT_EQ(data.dataFormType, 1);
    EXPECT_EQ(data.hardStatus[StatusSlot::RecognitionName].toText(), "RT01");
    // A first-mode sample fills only the whole data sets, and the panel is enabled again once the
    // run ends.
    EXPECT_TRUE(window.oneDataSets.empty());
    EXPECT_TRUE(frontEnd.panelEnabled);
}

TEST_F(RealTime, LaterSamplesAreAppendedWithTheirTime)
{
    window.RealStart(10);
    sample(CommandZEQ02001::ModeRealFirst, "1964", "05DC");
    // Moving the clock 10 seconds makes the appended reading's stamp differ from the first
    // sample's time.
    now += 10 * DateTimeValue::OneSecond;
    sample(CommandZEQ02001::ModeRealNext, "1B58", "0000");

    ASSERT_EQ(window.oneDataSets.size(), 1u);
    const RecordingDataWindow::OneData& one = window.oneDataSets.front();
    EXPECT_EQ(one.stamp, now);
    ASSERT_EQ(one.channels.size(), 3u);
    EXPECT_EQ(one.channels[0], (std::vector<double>{11, 30.4})); // count 7000
    EXPECT_EQ(one.channels[1][0], 13);
    EXPECT_EQ(one.channels[2][0], 14);
}

// One model and unit setting with the channel kinds expected from a next-mode sample.
struct UnitCase {
    const char* name;
    const char* model;
    int unit;
    std::vector<int> kinds;
};

class RealTimeUnit : public RealTime, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(RealTimeUnit, ChannelsFollowTheModelAndTheUnitOfEachSample)
{
    const UnitCase& c = GetParam();
    useModel(QString::fromLatin1(c.model));
    ApplicationStatus::SetTempMode(static_cast<std::uint8_t>(c.unit));
    window.RealStart(300);
    // A later reading joins a recording begun with a first one.
    sample(CommandZEQ02001::ModeRealFirst, "1964", "8000");
    sample(CommandZEQ02001::ModeRealNext, "1964", "8000");
    ASSERT_EQ(window.oneDataSets.size(), 1u);
    std::vector<int> kinds;
    for (const auto& channel : window.oneDataSets.front().channels) {
        // Every channel is a kind and a value pair; only the kinds are collected for comparison.
        ASSERT_EQ(channel.size(), 2u);
        kinds.push_back(static_cast<int>(channel[0]));
    }
    EXPECT_EQ(kinds, c.kinds);
}

// Humidity models give three channels and thermocouple models one; unit 1 turns 11 into 12 and 14
// into 15, while humidity 13 stays.
INSTANTIATE_TEST_SUITE_P(
    Models, RealTimeUnit,
    ::testing::Values(UnitCase{"HumidityC", "KV710-TH", 0, {11, 13, 14}},
                      UnitCase{"HumidityF", "QY-710TH", 1, {12, 13, 15}},
                      UnitCase{"ThermocoupleC", "KV810-TK", 0, {11}},
                      UnitCase{"ThermocoupleF", "QY-810TK", 1, {12}},
                      // Slot 0 decides; an unread model counts as a thermocouple model.
                      UnitCase{"EmptyModel", "", 0, {11}}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

TEST_F(RealTime, ThermocoupleAtZeroMicrovoltIsTheColdJunctionTemperature)
{
    // With 8000 on both fields the expected value is the thermistor temperature at 12500 ohms
    // alone, the cold junction temperature named in the test.
    useModel(QStringLiteral("KV810-TK"));
    window.RealStart(10);
    sample(CommandZEQ02001::ModeRealFirst, "8000", "8000");
    ASSERT_EQ(window.allDataSets.size(), 1u);
    const double coldJunction = Thermistor_TDK_NTCG_Module::Thermistor_ResistanceToTemp(12500.0);
    EXPECT_EQ(window.allDataSets.front().channels,
              (std::vector<std::vector<double>>{{11, Round2(coldJunction)}}));

    // A recording started in Fahrenheit.
    ApplicationStatus::SetTempMode(1);
    // A new first-mode sample begins a second data set, which takes unit 1: kind 12 and the
    // Fahrenheit conversion of the same temperature.
    sample(CommandZEQ02001::ModeRealFirst, "8000", "8000");
    ASSERT_EQ(window.allDataSets.size(), 2u);
    EXPECT_EQ(window.allDataSets.back().channels,
              (std::vector<std::vector<double>>{
                  {12, Round2(DataFormSupport::CelsiusToFahrenheit(coldJunction))}}));
}

// The unit is taken when the recording starts: a setting changed while it runs neither mixes
// units within its data set nor outlives it.
TEST_F(RealTime, RecordingKeepsTheUnitItStartedWith)
{
    // Runs both directions, Celsius to Fahrenheit and Fahrenheit to Celsius, on the same fixture.
    for (const int startUnit : {0, 1}) {
        const int otherUnit = 1 - startUnit;
        useModel(QStringLiteral("KV810-TK"));
        ApplicationStatus::SetTempMode(static_cast<std::uint8_t>(startUnit));
        window.RealStart(10);
        sample(CommandZEQ02001::ModeRealFirst, "8000", "8000");
        // The unit changes after the data set exists and before the two next-mode readings.
        ApplicationStatus::SetTempMode(static_cast<std::uint8_t>(otherUnit));
        sample(CommandZEQ02001::ModeRealNext, "8000", "8000");
        sample(CommandZEQ02001::ModeRealNext, "8000", "8000");
        const int startKind = startUnit == 1 ? DataFormSupport::KindTemperatureF
                                             : DataFormSupport::KindTemperatureC;
        ASSERT_FALSE(window.allDataSets.empty());
        EXPECT_EQ(window.allDataSets.back().channels.at(0).at(0), startKind) << startUnit;
        ASSERT_GE(window.oneDataSets.size(), 2u);
        // The same reading gives the same temperature in the recording's unit: neither taken
        // in the new unit nor converted twice.
        const double firstValue = window.allDataSets.back().channels.at(0).at(1);
        // Only the last two appended readings belong to the recording of this pass; earlier passes
        // left theirs before them.
        for (std::size_t i = window.oneDataSets.size() - 2; i < window.oneDataSets.size(); ++i) {
            EXPECT_EQ(window.oneDataSets[i].channels.at(0).at(0), startKind) << startUnit;
            EXPECT_DOUBLE_EQ(window.oneDataSets[i].channels.at(0).at(1), firstValue) << startUnit;
        }

        // The next recording takes the setting as it is then.
        sample(CommandZEQ02001::ModeRealFirst, "8000", "8000");
        EXPECT_EQ(window.allDataSets.back().channels.at(0).at(0),
                  otherUnit == 1 ? DataFormSupport::KindTemperatureF : DataFormSupport::KindTemperatureC)
            << startUnit;
    }
}

struct CountCase {
    const char* name;
    QString reply;
    qint32 count;
};

class RealCountsOf : public RealTime, public ::testing::WithParamInterface<CountCase> {};

// RealData_Counts is called directly after the first mode has started; the second reply's field
// 0010 gives 16 in every case.
TEST_P(RealCountsOf, HexValueOfTheSecondToken)
{
    core.CommandModeStart(CommandZEQ02001::ModeRealFirst);
    const CommandZEQ02001::RealCounts counts = protocol.RealData_Counts({GetParam().reply, Reply("32", "0010")});
    EXPECT_EQ(counts.channel1, GetParam().count);
    EXPECT_EQ(counts.channel2, 16);
}

// Lower-case digits are accepted and surrounding blanks ignored; a non-hex field, a missing field
// or an empty reply each give 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, RealCountsOf,
    ::testing::Values(CountCase{"Plain", "31 1964\r", 0x1964}, CountCase{"Lower", "31 abcd\r", 0xABCD},
                      CountCase{"Blanks", "  31 0100  \r", 0x100},
                      CountCase{"NotHex", "31 12G4\r", 0}, CountCase{"NoField", "31\r", 0},
                      CountCase{"Empty", "", 0}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// RealEnd before sampling leaves no registered window, so both samples are dropped without a
// message, a redraw or a new window.
TEST_F(RealTime, SampleWithoutARegisteredWindowIsDropped)
{
    window.RealStart(10);
    window.RealEnd();
    // The redraw count is taken here so that redraws made during setup are not counted.
    const int redraws = frontEnd.panelRedraws;
    sample(CommandZEQ02001::ModeRealFirst, "1964", "05DC");
    sample(CommandZEQ02001::ModeRealNext, "1964", "05DC");
    EXPECT_TRUE(window.allDataSets.empty());
    EXPECT_TRUE(window.oneDataSets.empty());
    EXPECT_TRUE(frontEnd.messages.isEmpty());
    EXPECT_EQ(frontEnd.panelRedraws, redraws);
    EXPECT_TRUE(frontEnd.windows.empty());
}

// The window ends between start and finish, so the sample is still dropped: registration is
// checked when the replies arrive.
TEST_F(RealTime, WindowEndingWhileTheSampleRunsGetsNothing)
{
    window.RealStart(10);
    core.CommandModeStart(CommandZEQ02001::ModeRealNext);
    window.RealEnd();
    link.finish({Reply("31", "1964"), Reply("32", "05DC")});
    EXPECT_TRUE(window.oneDataSets.empty());
}

class RealTimeFailure : public RealTime, public ::testing::WithParamInterface<const char*> {};

// The first reply is the bare failure word and the second is empty; the word is shown as it is,
// the window gets one RealEnd and the core drops its real data form.
TEST_P(RealTimeFailure, ShowsTheWordAndEndsTheRecording)
{
    window.RealStart(10);
    core.CommandModeStart(CommandZEQ02001::ModeRealNext);
    link.finish({QString::fromLatin1(GetParam()), QString()});
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{QString::fromLatin1(GetParam())});
    EXPECT_EQ(window.realEnds, 1);
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
    EXPECT_TRUE(window.oneDataSets.empty());
}

INSTANTIATE_TEST_SUITE_P(Words, RealTimeFailure, ::testing::Values("TimeOut", "ComPortError"));

// Both replies carry code 32 although the first frame was 31, so the echo does not match; each
// such run is queued again until the third failure.
TEST_F(RealTime, ThirdEchoFailureEndsTheRecordingWithCommunicationFault)
{
    window.RealStart(10);
    core.CommandModeStart(CommandZEQ02001::ModeRealNext);
    for (int run = 1; run <= 3; ++run) {
        // Before each finish the number of runs equals the attempt number, which shows that every
        // failed echo queues a new run.
        ASSERT_EQ(link.runs.size(), static_cast<std::size_t>(run));
        link.finish({Reply("32", "1964"), Reply("32", "05DC")});
    }
    // After the third failure no fourth run is queued; the CommunicationFault text is shown and
    // the recording ends.
    EXPECT_EQ(link.runs.size(), 3u);
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::CommunicationFault)});
    EXPECT_EQ(window.realEnds, 1);
    EXPECT_TRUE(window.oneDataSets.empty());
}

} // namespace
