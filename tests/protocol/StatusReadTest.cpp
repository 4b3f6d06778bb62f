#include "ProtocolTestSupport.h"

#include "DateTimeValue.h"
#include "LangageSet.h"
#include "CommandZEQ02001.h"

namespace {

class StatusRead : public ProtocolFixture {};

TEST_F(StatusRead, QueuesTheStatusListClosesThePortAndConfiguresIt)
{
    protocol.SetComPortNumber(3);
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    ASSERT_EQ(link.runs.size(), 1u);
    EXPECT_EQ(link.runs[0].port, 3);
    EXPECT_EQ(link.lastCodes(), protocol.StatusListCodes());
    EXPECT_EQ(link.runs[0].frames.first(), QByteArray("00 \r"));
    EXPECT_EQ(link.portCloses, 1);
    EXPECT_EQ(link.portSettings, 1);
    EXPECT_EQ(link.parameters.timeoutTime, 50);
}

TEST_F(StatusRead, EmptiesTheWorkingRecordBeforeTheRun)
{
    protocol.WorkingHardStatus()[StatusSlot::RecognitionName] = StatusValue::text("OLD!");
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    EXPECT_TRUE(protocol.WorkingHardStatus()[StatusSlot::RecognitionName].isEmpty());
}

TEST_F(StatusRead, PublishesTheDecodedRecordAndRedrawsThePanel)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    const int redraws = frontEnd.panelRedraws;
    link.finish(GoodReplies(link.lastCodes()));
    EXPECT_EQ(frontEnd.panelRedraws, redraws + 1);
    EXPECT_EQ(link.portCloses, 2);

    const HardStatus s = core.GetHardStatus();
    EXPECT_EQ(s[StatusSlot::Model].toText(), "KV710-TH");
    EXPECT_EQ(s[StatusSlot::RecordingState].toInt(), 5);
    EXPECT_EQ(s[StatusSlot::RecordCount].toInt(), 3);
    EXPECT_EQ(s[StatusSlot::RecognitionName].toText(), "ABCD");
    EXPECT_EQ(s[StatusSlot::UpperAlarmSwitch].toInt(), 2);
    EXPECT_EQ(s[StatusSlot::LowerAlarmSwitch].toInt(), 3);
    // 3 records every 10 s from 2024-12-31 10:00:00.
    EXPECT_EQ(DateTimeValue::ToParts(s[StatusSlot::FirstRecordTime].toDouble()),
              (DateTimeValue::Parts{2024, 12, 31, 10, 0, 0}));
    EXPECT_EQ(DateTimeValue::ToParts(s[StatusSlot::LastRecordTime].toDouble()),
              (DateTimeValue::Parts{2024, 12, 31, 10, 0, 20}));
    EXPECT_EQ(protocol.Records().timeStamps.size(), 4u);
    EXPECT_TRUE(frontEnd.panelEnabled);
}

TEST_F(StatusRead, WrappedLoopHoldsAFullMemory)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    QStringList replies = GoodReplies(link.lastCodes());
    replies[link.lastCodes().indexOf("44")] = Reply("44", "0101");
    replies[link.lastCodes().indexOf("23")] = Reply("23", "0190"); // write position 100
    link.finish(replies);
    const HardStatus s = core.GetHardStatus();
    EXPECT_EQ(s[StatusSlot::RecordCount].toInt(), 15000);
    EXPECT_EQ(s[StatusSlot::WritePosition].toInt(), 100);
    EXPECT_EQ(s[StatusSlot::LoopWrapCount].toInt(), 1);
    EXPECT_EQ(protocol.Records().timeStamps.size(), 15001u);
}

TEST_F(StatusRead, RejectedFieldsStayEmptyWhileTheRestIsRead)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    QStringList replies = GoodReplies(link.lastCodes());
    replies[link.lastCodes().indexOf("13")] = Reply("13", "0C001F173B3B"); // month 0
    replies[link.lastCodes().indexOf("42")] = Reply("42", "03");
    link.finish(replies);
    const HardStatus s = core.GetHardStatus();
    EXPECT_TRUE(s[StatusSlot::RecordingStart].isEmpty());
    for (StatusSlot slot : {StatusSlot::RecordingState, StatusSlot::ReservationState,
                            StatusSlot::BatteryState, StatusSlot::AbnormalEnd})
        EXPECT_TRUE(s[slot].isEmpty()) << static_cast<int>(slot);
    EXPECT_TRUE(s[StatusSlot::FirstRecordTime].isEmpty());
    EXPECT_EQ(s[StatusSlot::RecognitionName].toText(), "ABCD");
    const QStringList texts = HardStatusText(s, 0);
    EXPECT_EQ(texts[9], "There is no record");
    EXPECT_EQ(texts[7], "Unsetting");
}

TEST_F(StatusRead, ThermocoupleLoggerHasTwelveCommandsAndNoAlarms)
{
    protocol.SetModelName(QStringLiteral("KV810-TK"));
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    EXPECT_EQ(link.runs.back().frames.size(), 12);
    link.finish(GoodReplies(link.lastCodes(), QStringLiteral("KV810-TK")));
    const HardStatus s = core.GetHardStatus();
    EXPECT_EQ(s[StatusSlot::Model].toText(), "KV810-TK");
    EXPECT_EQ(s[StatusSlot::ShortestInterval].toInt(), 5);
    EXPECT_TRUE(s[StatusSlot::UpperAlarmSwitch].isEmpty());
    // The thermocouple logger's start is one second earlier than reported.
    EXPECT_EQ(DateTimeValue::ToParts(s[StatusSlot::RecordingStart].toDouble()),
              (DateTimeValue::Parts{2024, 12, 31, 9, 59, 59}));
}

TEST_F(StatusRead, SettingDoneSaysSetItThenReadsTheStatus)
{
    protocol.Command_Clear(9);
    protocol.Command_StatusList();
    protocol.Result_SettingDone(GoodReplies(protocol.QueuedCodes()));
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"Set it"});
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH");
}

struct TextCase {
    const char* name;
    QString code;
    QString field;
    int index;
    QString text;
};

class StatusTexts : public StatusRead, public ::testing::WithParamInterface<TextCase> {};

TEST_P(StatusTexts, DecodedSlotsReachTheDisplayTexts)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    QStringList replies = GoodReplies(link.lastCodes());
    replies[link.lastCodes().indexOf(GetParam().code)] = Reply(GetParam().code, GetParam().field);
    link.finish(replies);
    EXPECT_EQ(HardStatusText(core.GetHardStatus(), 0)[GetParam().index], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatusTexts,
    ::testing::Values(
        TextCase{"Reserving", "42", "05", 7, "It is reserving it"},
        TextCase{"Recording", "42", "01", 7, "Be recording "},
        TextCase{"Battery", "45", "0200", 8, "1.6V"},
        TextCase{"Interval", "12", "011E", 3, "30Minute"},
        TextCase{"Model", "00", "QY-810TK3A", 5, "QY-810K"},
        TextCase{"Firmware", "00", "KV710-TH12", 6, "v1.02"},
        TextCase{"Start", "13", "180305140709", 9, "2024/03/05 20:07:09"},
        TextCase{"Name", "47", "41422020", 0, "AB  "},
        TextCase{"Loop", "50", "01", 10, "Loop"},
        TextCase{"AlarmOff", "1A", "0000", 14, "OFF"},
        TextCase{"Wraps", "44", "0103", 16, "3Times "},
        TextCase{"Reservation", "15", "05071E010A", 17, "07:30 the 05th"},
        TextCase{"ReservedInterval", "15", "05071E010A", 18, "10Minute"},
        TextCase{"NoReservation", "15", "00000000", 17, "There is no registration"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusTextsEmpty, EmptyRecordShowsTheEmptyForms)
{
    const QStringList texts = HardStatusText(HardStatus{}, 0);
    ASSERT_EQ(texts.size(), 21);
    EXPECT_EQ(texts[7], "Unsetting");
    EXPECT_EQ(texts[9], "There is no record");
    EXPECT_EQ(texts[17], "There is no registration");
    EXPECT_EQ(texts[8], "V");
}

} // namespace
