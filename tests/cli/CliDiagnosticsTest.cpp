#include "CliRunner.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// This machine has no logger attached: doctor says so, and reports on each of its checks.
TEST(CliDoctor, MachineWithoutAdaptersGetsOneLinePerCheck)
{
    const CliTest::Result r = CliTest::Run({"doctor"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression form(
        QStringLiteral("^(ok|note|problem) +(adapter|serial device|USB device|udev rule|ModemManager|brltty): \\S.*$"));
    for (const QString& line : lines)
        EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "problem adapter: no Kelvarin logger is seen (an FTDI USB-serial adapter whose serial number "
        "contains \"ZEQ\"): plug the logger in; if it is plugged in, see the brltty line")))
        << r.out.toStdString();
    for (const char* check : {"udev rule: ", "ModemManager: ", "brltty: "})
        EXPECT_EQ(lines.filter(QString::fromUtf8(check)).size(), 1) << check << '\n' << r.out.toStdString();
}

TEST(CliDoctor, TakesNoArguments)
{
    const CliTest::Result r = CliTest::Run({"doctor", "--deep"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("kelvarin-cli: unknown option --deep"))) << r.err.toStdString();
}

// The connection fails, and the reason the device did not open follows the program's message.
TEST(CliPortTrouble, MissingDeviceIsNamedWithWhatToDo)
{
    const CliTest::Result r = CliTest::RunServing({"--port", "/nonexistent/kelvarin-tty", "status"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "kelvarin-cli: /nonexistent/kelvarin-tty does not exist: the logger is unplugged or the device "
        "path is wrong; plug the logger in, or check the path")))
        << r.err.toStdString();
}

// A USB-serial path is waited for like an adapter (not tried at once and given up on), then
// named as missing.
TEST(CliPortTrouble, MissingUsbSerialPathIsWaitedForThenNamed)
{
    const QString path = QStringLiteral("/dev/serial/by-path/kelvarin-test-absent-port0");
    QElapsedTimer clock;
    clock.start();
    const CliTest::Result r = CliTest::RunServing({"--port", path, "status"});
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("kelvarin-cli: %1 does not exist").arg(path)))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Do you retry"))) << r.err.toStdString();
}

} // namespace
