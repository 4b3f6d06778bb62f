#include "AdapterHost.h"
#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "CommandControl.h"
#include "CommandZEQ02001.h"
#include "DataFormSupport.h"
#include "EventWait.h"
#include "KelvarinSession.h"
#include "RecordingFrontEnd.h"
#include "Sensirion.h"
#include "SimLogger.h"
#include "SimModel.h"
#include "SimulatedAdapterBackend.h"
#include "ThermoCoupleKJis.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using DataFormSupport::Round2;

constexpr int GiveUpMs = 120000;

// One logger as the program would serve it beside others: its own simulated logger on its
// own pseudo-terminal, its own front end and its own session on the machine's adapters.
struct Served {
    Served(AdapterHost& host, SimModel model, int records, const QByteArray& name)
        : logger(model)
        , session(host, frontEnd)
    {
        logger.fillMemory(records);
        logger.state().name = name;
        logger.state().recording = true;
        // The download's blocks take their real time, so the two runs overlap.
        logger.faults().paced = true;
        session.setPollInterval(2);
        session.setHardCheckInterval(20);
    }

    bool Idle() { return !session.engine().IsRunning() && frontEnd.panelEnabled; }
    bool StatusShown() { return !session.app().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); }
    bool Downloaded() { return frontEnd.lastWindow() && Idle(); }

    SimLogger logger;
    RecordingFrontEnd frontEnd;
    KelvarinSession session;
};

// The expected first temperature of a record of raw counts, by the logger's model.
double TemperatureOf(SimModel model, const std::pair<quint16, quint16>& raw)
{
    if (model == SimModel::KV810_TK)
        return Round2(ThermoCouple_K_JIS_Module::SampleTemperature(raw.first, raw.second));
    double rh = 0, tc = 0, dc = 0, tf = 0, df = 0;
    SENSIRION::HumiditySensorConvert(raw.first, raw.second, rh, tc, dc, tf, df);
    return Round2(tc);
}

// Two cores in one process, each with its own logger, download at the same time; neither
// sees the other's status, records or windows.
TEST(TwoCores, DownloadSideBySideIntoTwoDataSets)
{
    ApplicationStatus::SetTempMode(0);
    auto backend = std::make_unique<SimulatedAdapterBackend>();
    SimulatedAdapterBackend& adapters = *backend;
    AdapterHost host(std::move(backend));
    Served humidity(host, SimModel::KV710_TH, 2500, "HUM1");
    Served thermocouple(host, SimModel::KV810_TK, 1200, "TK02");
    // The first logger is plugged in while only its core looks; the second core then passes
    // it by and takes the second logger.
    humidity.session.start();
    adapters.addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 1, &humidity.logger);
    ASSERT_TRUE(ServeEventsUntil([&] { return humidity.StatusShown(); }, GiveUpMs));
    thermocouple.session.start();
    adapters.addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 2, &thermocouple.logger);
    ASSERT_TRUE(ServeEventsUntil([&] { return thermocouple.StatusShown(); }, GiveUpMs));

    // Each core reads its own logger.
    EXPECT_EQ(humidity.session.app().GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH");
    EXPECT_EQ(humidity.session.app().GetHardStatus()[StatusSlot::RecognitionName].toText(), "HUM1");
    EXPECT_EQ(thermocouple.session.app().GetHardStatus()[StatusSlot::Model].toText(), "KV810-TK");
    EXPECT_EQ(thermocouple.session.app().GetHardStatus()[StatusSlot::RecognitionName].toText(), "TK02");

    humidity.logger.clearReceivedFrames();
    thermocouple.logger.clearReceivedFrames();
    humidity.session.app().CommandModeStart(CommandZEQ02001::ModeStopDownload);
    thermocouple.session.app().CommandModeStart(CommandZEQ02001::ModeStopDownload);
    bool bothRunning = false;
    ASSERT_TRUE(ServeEventsUntil(
        [&] {
            bothRunning = bothRunning
                || (humidity.session.engine().IsRunning() && thermocouple.session.engine().IsRunning());
            return humidity.Downloaded() && thermocouple.Downloaded();
        },
        GiveUpMs));
    EXPECT_TRUE(bothRunning) << "the two downloads ran at the same time";

    const struct {
        Served& served;
        SimModel model;
        int records;
        std::size_t channels;
        const char* name;
    } cases[] = {
        {humidity, SimModel::KV710_TH, 2500, 3, "HUM1"},
        {thermocouple, SimModel::KV810_TK, 1200, 1, "TK02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFrontEnd& frontEnd = c.served.frontEnd;
        EXPECT_TRUE(frontEnd.messages.isEmpty()) << frontEnd.messageTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(frontEnd.windows.size(), 1u);
        ASSERT_EQ(frontEnd.lastWindow()->allDataSets.size(), 1u);
        const RecordingDataWindow::AllData& data = frontEnd.lastWindow()->allDataSets.front();
        ASSERT_EQ(data.channels.size(), c.channels);
        ASSERT_EQ(data.setDate.size(), static_cast<std::size_t>(c.records) + 1);
        EXPECT_EQ(data.hardStatus[StatusSlot::RecognitionName].toText(), QLatin1String(c.name));
        const auto& memory = c.served.logger.state().memory;
        for (const int record : {1, c.records / 2, c.records}) {
            EXPECT_EQ(data.channels[0][static_cast<std::size_t>(record)],
                      TemperatureOf(c.model, memory[static_cast<std::size_t>(record) - 1]))
                << "record " << record;
        }
        // Only this core's logger was asked for this core's blocks.
        const int blocks = (c.records + CommandZEQ02001::DownloadBlockRecords - 1) / CommandZEQ02001::DownloadBlockRecords;
        EXPECT_EQ(c.served.logger.receivedFrames().filter(QStringLiteral("21 ")).size(), blocks);
        EXPECT_TRUE(c.served.logger.state().downloaded);
        EXPECT_EQ(c.served.session.app().GetHardStatus()[StatusSlot::DownloadMark].toInt(), 16)
            << "marked as downloaded";
    }
    thermocouple.session.stop();
    humidity.session.stop();
}

} // namespace
