#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "CommandEngine.h"
#include "EventWait.h"
#include "RecordingFrontEnd.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class FakeEngine : public CommandEngine {
public:
    quint16 OutComCount() const override { return unsent; }
    double Input_ProgressRatio() const override { return ratio; }
    bool IsRunning() const override { return running; }
    quint16 unsent = 0;
    double ratio = 0.0;
    bool running = false;
};

class FakeProtocol : public DeviceProtocol {
public:
    void ModeCommandSet(quint16 mode) override { modes.push_back(mode); }
    void ModeResult(const QStringList& replies) override
    {
        results.push_back(replies);
        if (onResult)
            onResult();
    }
    std::vector<quint16> modes;
    std::vector<QStringList> results;
    std::function<void()> onResult;
};

class CoreFacade : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.SetCommandEngine(&engine);
        core.RegisterDeviceProtocol("ZEQ02001", &protocol);
        core.SetDeviceTypeSource([this] { return deviceType; });
        core.SetHardStatus(HardStatus{});
    }
    void TearDown() override { core.ProgressEnd(); }

    RecordingFrontEnd frontEnd;
    ApplicationCore core{frontEnd};
    FakeEngine engine;
    FakeProtocol protocol;
    QString deviceType = "ZEQ02001";
};

TEST_F(CoreFacade, CommandModeStartDisablesThePanelAndHandsTheModeOn)
{
    core.CommandModeStart(2);
    EXPECT_EQ(protocol.modes, std::vector<quint16>{2});
    EXPECT_FALSE(frontEnd.panelEnabled);
}

TEST_F(CoreFacade, OtherDeviceTypesGetNothingAndThePanelStaysDisabled)
{
    for (const char* type : {"ZEQ01001", "", "ZEQ02001X"}) {
        deviceType = type;
        core.CommandModeStart(0);
        EXPECT_TRUE(protocol.modes.empty()) << type;
        EXPECT_FALSE(frontEnd.panelEnabled) << type;
    }
}

struct EndCase {
    const char* name;
    quint16 unsentAfterHandler;
    bool runningAfterHandler;
    bool panelEnabled;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandModeEnd : public CoreFacade, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CommandModeEnd, EnablesThePanelOnlyWhenNoRunFollows)
{
    core.CommandModeStart(2);
    protocol.onResult = [this] {
        engine.unsent = GetParam().unsentAfterHandler;
        engine.running = GetParam().runningAfterHandler;
    };
    core.CommandModeEnd({"00 KV710-TH12\r"});
    ASSERT_EQ(protocol.results.size(), 1u);
    EXPECT_EQ(protocol.results[0], QStringList{"00 KV710-TH12\r"});
    EXPECT_EQ(frontEnd.panelEnabled, GetParam().panelEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    FollowUps, CommandModeEnd,
    ::testing::Values(EndCase{"NoFollowUp", 0, false, true},
                      EndCase{"FollowUpOfSeveralCommands", 13, true, false},
                      EndCase{"FollowUpOfOneCommand", 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreFacade, RunEndingAfterTheLoggerWasUnpluggedClosesItsProgress)
{
    core.CommandModeStart(5);
    core.ProgressStart(ApplicationStatus::ProgressDownload);
    deviceType.clear(); // unplugged: the adapter information is empty
    core.CommandModeEnd({"TimeOut"});
    EXPECT_TRUE(protocol.results.empty());
    EXPECT_FALSE(core.ProgressTimerActive());
    EXPECT_EQ(frontEnd.progressCloses, 1);
    EXPECT_TRUE(frontEnd.mainWindowEnabled);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

TEST_F(CoreFacade, SetHardStatusKeepsACopyAndRedrawsThePanel)
{
    HardStatus status;
    status[StatusSlot::Model] = StatusValue::text("KV710-TH");
    status[StatusSlot::RecordCount] = StatusValue::number(42);
    const int redraws = frontEnd.panelRedraws;
    core.SetHardStatus(status);
    status[StatusSlot::Model] = StatusValue::text("changed");
    EXPECT_EQ(frontEnd.panelRedraws, redraws + 1);
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH");
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::RecordCount].toInt(), 42);

    HardStatus setting;
    setting[StatusSlot::RecognitionName] = StatusValue::text("AB");
    core.SetRecordSetting(setting);
    EXPECT_EQ(core.GetRecordSetting(), setting);
}

struct ComboCase {
    const char* name;
    int unit;
    StatusValue shortest;
    int count;
    const char* first;
    const char* last;
};

void PrintTo(const ComboCase& c, std::ostream* os)
{
    *os << c.name;
}

class IntervalCombo : public CoreFacade, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(IntervalCombo, OffersTheIntervalsOfTheUnit)
{
    HardStatus status;
    status[StatusSlot::ShortestInterval] = GetParam().shortest;
    core.SetHardStatus(status);
    const QStringList entries = core.IntervalComboSet(GetParam().unit);
    ASSERT_EQ(entries.size(), GetParam().count);
    EXPECT_EQ(entries.first(), GetParam().first);
    EXPECT_EQ(entries.last(), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Units, IntervalCombo,
    ::testing::Values(ComboCase{"SecondsFrom5", 0, StatusValue::number(5), 55, "5Second ", "59Second "},
                      ComboCase{"SecondsFrom2", 0, StatusValue::number(2), 58, "2Second ", "59Second "},
                      ComboCase{"SecondsBeforeAnyStatus", 0, StatusValue(), 59, "1Second ", "59Second "},
                      ComboCase{"Minutes", 1, StatusValue::number(5), 240, "1Minute", "240Minute"}),
    [](const auto& info) { return std::string(info.param.name); });

class DownloadProgress : public CoreFacade, public ::testing::WithParamInterface<double> {};

TEST_P(DownloadProgress, TransferIsTheFirstHalfFillingTheSecond)
{
    engine.ratio = GetParam();
    core.ProgressStart(ApplicationStatus::ProgressDownload);
    EXPECT_FALSE(frontEnd.mainWindowEnabled);
    EXPECT_TRUE(core.ProgressTimerActive());
    ASSERT_EQ(frontEnd.progress.size(), 1u);
    EXPECT_GE(frontEnd.progress[0].rate, 0.0);
    EXPECT_LE(frontEnd.progress[0].rate, 50.0);
    EXPECT_EQ(frontEnd.progress[0].message, "Be downloading it");
    EXPECT_EQ(frontEnd.progress[0].title, "Kelvarin Control");
    EXPECT_EQ(frontEnd.mainWindowToBack, 1);

    // While the new window fills its list, the progress poll reads it.
    std::vector<double> fillingRates;
    frontEnd.prepareWindow = [&](RecordingDataWindow& window) {
        window.caption = "Data 3";
        window.whileFilling = [&](RecordingDataWindow& self) {
            EXPECT_EQ(core.GetLoadingDataForm(), &self);
            for (double ratio : {0.0, 40.0, 100.0}) {
                self.progressRatio = ratio;
                core.ProgressUpdate();
                fillingRates.push_back(frontEnd.progress.back().rate);
                EXPECT_EQ(frontEnd.progress.back().message, "Data 3\r\nData is progressing");
            }
        };
    };
    HardStatus status;
    status[StatusSlot::Model] = StatusValue::text("KV710-TH");
    core.DataFormOpen({{11, 20.5, 21.0}, {13, 50.0, 51.0}}, {0, 45000.0, 45000.5},
                                    {0, 1, 0}, 0, status);
    ASSERT_EQ(fillingRates.size(), 3u);
    for (double rate : fillingRates) {
        EXPECT_GE(rate, 50.0);
        EXPECT_LE(rate, 100.0);
    }
    EXPECT_DOUBLE_EQ(fillingRates.back(), 100.0);

    RecordingDataWindow* window = frontEnd.lastWindow();
    ASSERT_EQ(window->allDataSets.size(), 1u);
    const auto& data = window->allDataSets[0];
    EXPECT_EQ(data.channels, (std::vector<std::vector<double>>{{11, 20.5, 21.0}, {13, 50.0, 51.0}}));
    EXPECT_EQ(data.setDate, (std::vector<double>{0, 45000.0, 45000.5}));
    EXPECT_EQ(data.dataType, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(data.dataFormType, 0);
    EXPECT_EQ(data.hardStatus, status);
    EXPECT_EQ(core.GetLoadingDataForm(), nullptr);

    core.ProgressEnd();
    EXPECT_FALSE(core.ProgressTimerActive());
    EXPECT_EQ(frontEnd.progressCloses, 1);
    EXPECT_TRUE(frontEnd.mainWindowEnabled);
    EXPECT_GE(frontEnd.mainWindowToFront, 1);
}

INSTANTIATE_TEST_SUITE_P(EngineRatios, DownloadProgress,
                         ::testing::Values(0.0, 25.0, 50.0, 100.0, 150.0, -5.0));

TEST_F(CoreFacade, FileLoadProgressIsTheWindowsOwnRatio)
{
    core.ProgressStart(ApplicationStatus::ProgressFileLoad);
    EXPECT_TRUE(frontEnd.progress.empty()) << "nothing to show before a window loads";
    std::vector<double> rates;
    frontEnd.prepareWindow = [&](RecordingDataWindow& window) {
        window.whileFilling = [&](RecordingDataWindow& self) {
            for (double ratio : {0.0, 40.0, 100.0}) {
                self.progressRatio = ratio;
                core.ProgressUpdate();
                rates.push_back(frontEnd.progress.back().rate);
            }
        };
    };
    core.DataFormOpen({{11, 1.0}}, {0, 1.0}, {0, 1}, 2, HardStatus{});
    EXPECT_EQ(rates, (std::vector<double>{0.0, 40.0, 100.0}));
}

TEST_F(CoreFacade, ProgressTimerKeepsUpdating)
{
    engine.ratio = 30.0;
    core.ProgressStart(ApplicationStatus::ProgressDownload);
    ServeEventsUntil([&] { return frontEnd.progress.size() >= 3; }, 10000);
    ASSERT_GE(frontEnd.progress.size(), 3u);
    EXPECT_DOUBLE_EQ(frontEnd.progress.back().rate, 15.0);
    core.ProgressEnd();
    const std::size_t shown = frontEnd.progress.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(frontEnd.progress.size(), shown);
}

TEST_F(CoreFacade, RealDataFormStartOpensARecordingWindow)
{
    EXPECT_TRUE(core.RealDataFormStart(10));
    RecordingDataWindow* window = frontEnd.lastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->realStarts, QList<int>{10});
    EXPECT_EQ(core.GetRealDataForm(), window);
    // A window that goes away never stays registered.
    frontEnd.windows.clear();
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
}

// Unplugged while the real-time start dialog was open: no hidden window waits for readings.
TEST_F(CoreFacade, RealDataFormStartWithoutALoggerSaysSo)
{
    deviceType.clear();
    EXPECT_FALSE(core.RealDataFormStart(10));
    EXPECT_TRUE(frontEnd.windows.empty());
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"Unconnection"});
}

TEST_F(CoreFacade, NoWindowFromTheFrontEndIsNoFailure)
{
    frontEnd.createWindows = false;
    core.DataFormOpen({{11, 1.0}}, {0, 1.0}, {0, 1}, 0, HardStatus{});
    core.RealDataFormStart(10);
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
    EXPECT_EQ(core.GetLoadingDataForm(), nullptr);
}

} // namespace
