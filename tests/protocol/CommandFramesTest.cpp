/*
 * Tests the command side of CommandZEQ02001: frame text, hexadecimal fields, the command queue,
 * the fixed serial link parameters, the status codes read for each model, and the port setup. Each
 * test uses a StandaloneProtocol, and the port test also attaches a RecordingLink to see what
 * reaches the device link.
 */
#include "ProtocolTestSupport.h"


namespace {

TEST(CommandFrames, ReadCommandIsCodeBlankCr)
{
    // A frame is the code, one blank, then the parameter and a CR; an empty parameter still keeps
    // the blank.
    EXPECT_EQ(CommandZEQ02001::Command_Make("00", ""), QStringLiteral("00 \r"));
    EXPECT_EQ(CommandZEQ02001::Command_Make("01", "180305140709"), QStringLiteral("01 180305140709\r"));
}

struct HexCase {
    qint64 value;
    const char* byte;
    const char* word;
};

class HexEncoding : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexEncoding, KeepsTheLastDigitsZeroPadded)
{
    // HexByte keeps the last two digits and HexWord the last four, in upper case. For 1000 = 0x3E8
    // they give "E8" and "03E8".
    EXPECT_EQ(CommandZEQ02001::HexByte(GetParam().value), QLatin1String(GetParam().byte));
    EXPECT_EQ(CommandZEQ02001::HexWord(GetParam().value), QLatin1String(GetParam().word));
}

// In the last case the sign-extended 0x8000 sets every bit above 15, so the value is 0xFFFF9234.
// HexWord keeps "9234" and HexByte keeps "34".
INSTANTIATE_TEST_SUITE_P(Values, HexEncoding,
                         ::testing::Values(HexCase{0, "00", "0000"}, HexCase{10, "0A", "000A"},
                                           HexCase{255, "FF", "00FF"},
                                           HexCase{1000, "E8", "03E8"},
                                           HexCase{65535, "FF", "FFFF"},
                                           // 0x1234 with the alarm bit set by a sign-extended 0x8000
                                           HexCase{0x1234 | static_cast<qint32>(static_cast<qint16>(0x8000)),
                                                   "34", "9234"}));

TEST(CommandFrames, QueueKeepsFramesAndCodesInOrder)
{
    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    // Command_Clear empties the queue and sets the mode. Command_Add builds its frame with an
    // empty parameter, while Command_Entry takes a frame made beforehand.
    protocol.Command_Clear(7);
    protocol.Command_Add("00");
    protocol.Command_Entry("46", CommandZEQ02001::Command_Make("46", "41422020"));
    EXPECT_EQ(protocol.CommandMode(), 7);
    EXPECT_EQ(protocol.CommandCount(), 2);
    EXPECT_EQ(protocol.QueuedCodes(), (QStringList{"00", "46"}));
    EXPECT_EQ(protocol.QueuedFrames(), (QList<QByteArray>{"00 \r", "46 41422020\r"}));
    // Clearing again drops both queued frames and sets the new mode.
    protocol.Command_Clear(2);
    EXPECT_EQ(protocol.CommandCount(), 0);
    EXPECT_EQ(protocol.CommandMode(), 2);
}

TEST(CommandFrames, LinkParametersOfEveryRun)
{
    const LinkParameters p = CommandZEQ02001::ProtocolLinkParameters();
    EXPECT_EQ(p.bitrate, "115200");
    EXPECT_EQ(p.parity, "n");
    EXPECT_EQ(p.datalength, "8");
    EXPECT_EQ(p.stopbitlength, "1");
    EXPECT_FALSE(p.rtsEnabled);
    EXPECT_EQ(p.dataType, 1);
    EXPECT_EQ(p.comEndword, "\r");
    EXPECT_EQ(p.errorCom, "ERR\r");
    EXPECT_EQ(p.mouseTime, 1000);
    EXPECT_EQ(p.timeoutTime, 50);
    EXPECT_EQ(p.timeoutLimitCount, 5);
    EXPECT_EQ(p.errorLimitCount, 20);
    EXPECT_EQ(p.bufferSizeIn, 32766);
    EXPECT_EQ(p.bufferSizeOut, 1024);
}

struct StatusListCase {
    const char* model;
    int count;
    bool alarms;
};

class StatusList : public ::testing::TestWithParam<StatusListCase> {};

TEST_P(StatusList, ThermocoupleModelsLeaveOutTheAlarms)
{
    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    protocol.SetModelName(QLatin1String(GetParam().model));
    const QStringList codes = protocol.StatusListCodes();
    EXPECT_EQ(codes.size(), GetParam().count);
    // All models read the same first 12 codes. Only the 14-code lists add "1A" and "1B", and an
    // empty model name gets that longer list.
    EXPECT_EQ(codes.mid(0, 12), (QStringList{"00", "02", "12", "13", "15", "23", "42", "44", "45",
                                             "47", "49", "50"}));
    EXPECT_EQ(codes.contains("1A") && codes.contains("1B"), GetParam().alarms);
    protocol.SetModelName(QString());
}

INSTANTIATE_TEST_SUITE_P(Models, StatusList,
                         ::testing::Values(StatusListCase{"KV710-TH", 14, true},
                                           StatusListCase{"QY-710TH", 14, true},
                                           StatusListCase{"KV810-TK", 12, false},
                                           StatusListCase{"QY-810TK", 12, false},
                                           StatusListCase{"", 14, true}));

TEST(CommandFrames, PortSetUsesComPortNumberAndWritesBackPortOne)
{
    RecordingLink link;
    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    protocol.SetDeviceLink(&link);
    // Port number 0 is not used: PortSet opens port 1 and writes 1 back.
    protocol.SetComPortNumber(0);
    protocol.PortSet();
    EXPECT_EQ(link.currentPort, 1);
    EXPECT_EQ(protocol.ComPortNumber(), 1);
    protocol.SetComPortNumber(9);
    protocol.PortSet();
    EXPECT_EQ(link.currentPort, 9);
    EXPECT_EQ(link.parameters.bitrate, "115200");
    // The link is detached before the test ends, so the protocol keeps no pointer to it.
    protocol.SetDeviceLink(nullptr);
}

} // namespace
