#include "SimTestSupport.h"

#include "Sensirion.h"
#include "ThermoCoupleKJis.h"

#include <QElapsedTimer>

namespace {

class SimFaultTest : public SimModelTest {
protected:
    void SetUp() override
    {
        SimModelTest::SetUp();
        state().clock = DateValue(2024, 3, 5, 20, 7, 9);
        state().intervalValue = 10;
        state().intervalUnit = 0;
    }
    SimFaults& faults() { return logger().faults(); }
};

TEST_P(SimFaultTest, SilentCommandsAreIgnoredEntirely)
{
    faults().silentCommands = 2;
    client().send("46 41414141\r");
    client().send("02 \r");
    // Replies come in order: the first one to arrive belongs to the third command.
    EXPECT_EQ(exchange("12"), "12 000A\r");
    EXPECT_EQ(state().name, QByteArray("AB12"));
    EXPECT_EQ(faults().silentCommands, 0);
    EXPECT_EQ(logger().receivedFrames(), QStringList({ "46 41414141", "02 ", "12 " }));
}

TEST_P(SimFaultTest, ErrorRepliesRefuseTheCommand)
{
    faults().errReplies = 2;
    EXPECT_EQ(exchange("46", "41414141"), "ERR\r");
    EXPECT_EQ(exchange("46", "41414141"), "ERR\r");
    EXPECT_EQ(state().name, QByteArray("AB12"));
    EXPECT_EQ(exchange("46", "41414141"), "46\r");
    EXPECT_EQ(state().name, QByteArray("AAAA"));
}

TEST_P(SimFaultTest, WrongEchoesDoNotCarryTheCommandCode)
{
    const QByteArray codes[] = { "00", "02", "12", "23", "42", "45", "49", "17" };
    for (const QByteArray& code : codes) {
        SCOPED_TRACE(code.toStdString());
        faults().wrongEchoes = 1;
        const QByteArray reply = exchange(code);
        EXPECT_TRUE(reply.endsWith('\r'));
        EXPECT_FALSE(reply.contains(code + ' ')) << reply.toStdString();
        EXPECT_FALSE(reply.contains(code + '\r')) << reply.toStdString();
        EXPECT_EQ(faults().wrongEchoes, 0);
        EXPECT_TRUE(exchange(code).startsWith(code));
    }
}

TEST_P(SimFaultTest, BlockRepliesCarryFewerOrMoreRecords)
{
    state().recordCount = 20;
    state().writePosition = 20;
    struct Case {
        int shortBy, extra, records;
    };
    const Case cases[] = { { 0, 0, 10 }, { 1, 0, 9 }, { 3, 0, 7 }, { 0, 1, 11 }, { 0, 5, 15 } };
    for (const Case& c : cases) {
        faults().shortBlockRecords = c.shortBy;
        faults().extraBlockRecords = c.extra;
        const QByteArray reply = exchange("21", "0001000A");
        ASSERT_TRUE(reply.startsWith("21 "));
        EXPECT_EQ(reply.mid(3).chopped(1).split(',').size(), c.records);
    }
}

TEST_P(SimFaultTest, ExtraBytesFollowTheNextReplyOnce)
{
    faults().extraBytes = "\x01junk";
    EXPECT_EQ(exchange("12"), "12 000A\r");
    EXPECT_EQ(client().readBytes(5), QByteArray("\x01junk"));
    EXPECT_EQ(exchange("12"), "12 000A\r");
    EXPECT_TRUE(faults().extraBytes.isEmpty());
}

TEST_P(SimFaultTest, ADroppedCarriageReturnRunsIntoTheNextReply)
{
    faults().dropCarriageReturn = true;
    client().send("02 \r");
    EXPECT_EQ(exchange("12"), "02 180305140709" "12 000A\r");
    EXPECT_FALSE(faults().dropCarriageReturn);
    EXPECT_EQ(exchange("12"), "12 000A\r");
}

TEST_P(SimFaultTest, PacedRepliesTakeTheirTransmissionTime)
{
    faults().paced = true;
    state().recordCount = 400;
    state().writePosition = 400;
    QElapsedTimer clock;
    clock.start();
    const QByteArray reply = exchange("21", "00010190");
    const qint64 elapsedMs = clock.elapsed();
    ASSERT_TRUE(reply.startsWith("21 "));
    EXPECT_EQ(reply.mid(3).chopped(1).split(',').size(), 400);
    // 3604 bytes at 11520 bytes a second cannot arrive in less than about 313 ms.
    EXPECT_GE(elapsedMs, reply.size() * 1000 / 11520 - 5);
}

TEST_P(SimFaultTest, ACorruptedRecordHasOneDigitChangedInEachOfItsNextReads)
{
    state().recordCount = 20;
    state().writePosition = 20;
    for (int i = 0; i < 20; ++i)
        state().memory[static_cast<std::size_t>(i)] = {static_cast<quint16>(0x1A00 + i), 0x0500};
    const QByteArray clean = exchange("21", "0001000A");
    const QByteArray cleanLater = exchange("21", "000B0014");
    faults().corruptRecord = 5;
    faults().corruptReads = 2;

    EXPECT_EQ(exchange("21", "000B0014"), cleanLater) << "a read without record 5 is untouched";
    const QByteArray first = exchange("21", "0001000A");
    const QByteArray second = exchange("21", "0001000A");
    EXPECT_EQ(exchange("21", "0001000A"), clean) << "two reads, then clean again";
    EXPECT_EQ(faults().corruptReads, 0);
    EXPECT_NE(first, second) << "no two corruptions agree";

    const qsizetype record5 = 3 + 4 * 9;
    for (const QByteArray& read : {first, second}) {
        ASSERT_EQ(read.size(), clean.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (i != record5) {
                EXPECT_EQ(read[i], clean[i]) << i;
            }
        }
        EXPECT_NE(read[record5], clean[record5]);
        bool ok1 = false;
        bool ok2 = false;
        const int channel1 = read.mid(record5, 4).toInt(&ok1, 16);
        const int channel2 = read.mid(record5 + 4, 4).toInt(&ok2, 16);
        ASSERT_TRUE(ok1 && ok2);
        EXPECT_FALSE(SENSIRION::SampleInRange(channel1, channel2));
        EXPECT_FALSE(ThermoCouple_K_JIS_Module::SampleInTables(channel1, channel2));
    }
}

// A logger does not know that the program closed its port: a paced reply goes on, what falls
// due meanwhile is lost and the rest reaches the next program that opens the port.
TEST_P(SimFaultTest, APacedReplyGoesOnWhileNobodyListens)
{
    faults().paced = true;
    state().recordCount = 1000;
    state().writePosition = 1000;
    const QByteArray whole = "21 " + QByteArray("00000000,").repeated(999) + "00000000\r";
    const QString path = logger().portPath();
    client().send("21 000103E8\r");
    const QByteArray head = client().readBytes(300);
    ASSERT_EQ(head.size(), 300);
    connection->client.reset();
    ServeUntil([] { return false; }, 150);

    PtyClient next(path);
    ASSERT_TRUE(next.isOpen());
    const QByteArray tail = next.readReply();
    ASSERT_TRUE(tail.endsWith(",00000000\r")) << "the reply's end arrives";
    EXPECT_EQ(tail.count('0') + tail.count(',') + 1, tail.size()) << "records only";
    EXPECT_LT(head.size() + tail.size(), whole.size()) << "what fell due while the port was closed is lost";
    EXPECT_EQ(next.exchange("12"), "12 000A\r");
}

TEST_P(SimFaultTest, LoggerIsSilentUntilItsResetPulse)
{
    logger().setRequireResetPulse(true);
    const auto framesSeen = [this](int n) {
        return ServeUntil([this, n] { return logger().receivedFrames().size() >= n; });
    };
    client().send("00 \r");
    ASSERT_TRUE(framesSeen(1));
    // Pins driven high, then a mixed level: no pulse yet.
    logger().setCbusBits(0xFF);
    logger().setCbusBits(0xF3);
    logger().setCbusBits(0xF0);
    client().send("02 \r");
    ASSERT_TRUE(framesSeen(2));
    EXPECT_FALSE(logger().resetPulseSeen());
    // Levels without the pins driven as outputs do not count either.
    logger().setCbusBits(0x0F);
    logger().setCbusBits(0x00);
    EXPECT_FALSE(logger().resetPulseSeen());

    logger().setCbusBits(0xFF);
    logger().setCbusBits(0xF0);
    EXPECT_TRUE(logger().resetPulseSeen());
    EXPECT_EQ(exchange("12"), "12 000A\r");
    EXPECT_EQ(logger().receivedFrames(), QStringList({ "00 ", "02 ", "12 " }));
}

TEST_P(SimFaultTest, UnplugFailsTheLineAndAReplugGivesANewTerminal)
{
    EXPECT_EQ(exchange("12"), "12 000A\r");
    logger().unplug();
    EXPECT_FALSE(logger().isRunning());
    EXPECT_TRUE(logger().portPath().isEmpty());
    client().send("12 \r");
    EXPECT_TRUE(client().lineFailed());

    ASSERT_TRUE(logger().start());
    PtyClient again(logger().portPath());
    ASSERT_TRUE(again.isOpen());
    EXPECT_EQ(again.exchange("12"), "12 000A\r");
}

TEST_P(SimFaultTest, ThePortCanBeClosedAndOpenedAgain)
{
    const QString path = logger().portPath();
    for (int i = 0; i < 3; ++i) {
        connection->client.reset();
        PtyClient reopened(path);
        ASSERT_TRUE(reopened.isOpen());
        EXPECT_EQ(reopened.exchange("12"), "12 000A\r");
    }
}

INSTANTIATE_TEST_SUITE_P(AllModels, SimFaultTest, testing::ValuesIn(AllModels), ModelTestName);

} // namespace
