/*
 * Checks that switching the temperature unit under Tool → Setting converts every open data window
 * and the device panel at once, and that switching back restores every text exactly. The fixture
 * opens a downloaded recording, a CSV file or a live recording, then reads what the window shows
 * through ListColumn, Figure and ShownBy. ChooseUnit drives the settings dialog and waits until
 * every window has redrawn its graphs. A scripted dialog backend answers the open-file and close
 * questions. The logger's alarm status is set before the panel reads it.
 */
#include "DataFormFixture.h"
#include "HandedRecording.h"

#include "AppSettingForm.h"
#include "ApplicationStatus.h"
#include "Clock.h"
#include "DataListView.h"
#include "DateTimeValue.h"
#include "File.h"
#include "GraphDraw.h"
#include "GraphNavigator.h"
#include "KelvarinBaseForm.h"
#include "LangageSet.h"
#include "LiveRecording.h"
#include "RealTimeController.h"
#include "StatusRecords.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using DataFormSupport::KindDewPointC;
using DataFormSupport::KindHumidity;
using DataFormSupport::KindTemperatureC;

// The statistics line of a channel over the whole recording.
QString WholeStatistics(const DataForm* form, int channel)
{
    // The view is set to cover the whole recording, so the statistics are over all samples and not
    // just the part in view.
    DateView whole;
    DataGraph::DateViewInit(whole, form->Data());
    return DataGraph::StatisticsText(form->Data(), whole, channel);
}

// Four samples in °C: below zero, at -40 where the scales meet, humidity at both ends.
const std::vector<std::vector<double>> CelsiusChannels{{KindTemperatureC, 20.05, -12.34, -40.0, 36.64},
                                                       {KindHumidity, 45.5, 0.0, 100.0, 62.25},
                                                       {KindDewPointC, 8.12, -20.5, -45.01, 28.0}};
// Each vector has one more entry than there are samples. Index 0 of each channel holds its kind
// and pairs with the leading 0.0 stamp. The samples follow one minute apart (1/1440 of a day).
const std::vector<double> Stamps{0.0, 45356.5, 45356.5 + 1 / 1440.0, 45356.5 + 2 / 1440.0, 45356.5 + 3 / 1440.0};

// The list cells of each channel column in °C and in °F; humidity keeps its values.
struct ColumnCase {
    int column;
    QStringList celsius;
    QStringList fahrenheit;
};

// The expected °F texts follow F = C × 9/5 + 32 rounded to two places. For example, 20.05 gives
// 68.09, -12.34 gives 9.788 and so 9.79, and -45.01 gives -49.018 and so -49.02. Column 3 is
// humidity, so it is the same in both lists.
const ColumnCase Columns[] = {
    {2, {"20.05", "-12.34", "-40.00", "36.64"}, {"68.09", "9.79", "-40.00", "97.95"}},
    {3, {"45.50", "0.00", "100.00", "62.25"}, {"45.50", "0.00", "100.00", "62.25"}},
    {4, {"8.12", "-20.50", "-45.01", "28.00"}, {"46.62", "-4.90", "-49.02", "82.40"}},
};

// A KV710-TH whose alarms were on: the logger reports 30.3 °C and -4.6 °C, which it gives in
// whole degrees as 30 and -5 °C, and as 87 and 24 °F.
HardStatus LoggerWithAlarms(const QString& name)
{
    // The two alarm switches are given the value 2, and both °C and °F limits are stored. This
    // lets a test tell the logger's own °F figures apart from figures converted from °C.
    HardStatus s = StoppedLoggerStatus();
    s[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    s[StatusSlot::RecognitionName] = StatusValue::text(name);
    s[StatusSlot::IntervalValue] = StatusValue::number(1);
    s[StatusSlot::IntervalUnit] = StatusValue::number(1);
    s[StatusSlot::UpperAlarmSwitch] = StatusValue::number(2);
    s[StatusSlot::LowerAlarmSwitch] = StatusValue::number(2);
    s[StatusSlot::UpperLimitC] = StatusValue::number(30);
    s[StatusSlot::UpperLimitF] = StatusValue::number(87);
    s[StatusSlot::LowerLimitC] = StatusValue::number(-5);
    s[StatusSlot::LowerLimitF] = StatusValue::number(24);
    return s;
}

// Everything a data window shows of its values, as texts.
struct Shown {
    QStringList list;       // every cell and header of the list
    QStringList statistics; // the statistics line of each displayed graph
    QStringList summary;    // every cell and header of the summary table
    QStringList limits;     // low and high of each channel

    // The defaulted comparison lets a whole window's texts be compared in one assertion across
    // unit round trips.
    bool operator==(const Shown&) const = default;
};

// gtest finds this overload through the argument's namespace and prints the four lists, each
// joined with '|', when a Shown comparison fails.
void PrintTo(const Shown& shown, std::ostream* os)
{
    for (const QStringList* texts : {&shown.list, &shown.statistics, &shown.summary, &shown.limits})
        *os << "[" << texts->join(QLatin1Char('|')).toStdString() << "] ";
}

class UnitChangeTest : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        // The status is set before UpdateKelvarinInfomation, so the panel's alarm lines already
        // show the logger's limits when the tests read them.
        StartWithDataForms();
        mainForm->resize(1200, 900);
        panel = new KelvarinBaseForm(core(), [] { return true; });
        mainForm->SetDevicePanel(panel);
        core().SetHardStatus(LoggerWithAlarms(QStringLiteral("DL01")));
        panel->UpdateKelvarinInfomation();
    }

    void TearDown() override
    {
        // The clock source and the hard status are shared state, so they are reset before the base
        // fixture is torn down. Otherwise later tests would see them.
        Clock::SetNowSource(nullptr);
        core().SetHardStatus({});
        DataFormFixture::TearDown();
    }

    DataForm* OpenDownload()
    {
        // Marks {0, 1, 0, 0, 0} line up with Stamps, so the first real sample carries mark 1.
        core().DataFormOpen(CelsiusChannels, Stamps, {0, 1, 0, 0, 0}, DataFormDownload,
                            LoggerWithAlarms(QStringLiteral("DL01")));
        return ShownForm();
    }

    DataForm* OpenCsvFile()
    {
        const QString path = files.filePath(QStringLiteral("celsius.csv"));
        QString why;
        // If the save fails, the test gets a failure and null is returned; the callers' ASSERT_NE
        // then stops the test.
        if (!File::CsvFileSave(path, CelsiusChannels, Stamps, DataFormDownload, LoggerWithAlarms(QStringLiteral("CSV1")),
                               &why)) {
            ADD_FAILURE() << why.toStdString();
            return nullptr;
        }
        // The queued path is the scripted answer to the open-file dialog that the menu action then
        // asks for.
        dialogs.openAnswers = {path};
        Find<QAction>(QStringLiteral("MenuSub_0_0"))->trigger();
        return ShownForm();
    }

    // Tool → Setting, the unit chosen, OK.
    void ChooseUnit(int tempMode)
    {
        // The spies are created before the unit is changed, so a redraw emitted while OK is
        // handled is not missed.
        std::vector<std::unique_ptr<QSignalSpy>> redrawn;
        for (const QPointer<DataForm>& form : forms)
            redrawn.push_back(std::make_unique<QSignalSpy>(&form->Navigator(), &GraphNavigator::redrawnAll));
        QAction* setting = Find<QAction>(QStringLiteral("MenuSub_1_0"));
        ASSERT_TRUE(setting->isEnabled());
        setting->trigger();
        // The dialog of an earlier choice may wait for its deletion.
        AppSettingForm* dialog = nullptr;
        // The last visible dialog wins. A hidden one from an earlier call may still be a child of
        // the main form.
        for (AppSettingForm* open : mainForm->findChildren<AppSettingForm*>(QStringLiteral("AppSettingForm")))
            dialog = open->isVisible() ? open : dialog;
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("TempModeOption_%1").arg(tempMode)), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKCommand")), Qt::LeftButton);
        // A spy that already has a signal passes at once; otherwise it waits up to two seconds for
        // redrawnAll.
        for (const auto& spy : redrawn)
            ASSERT_TRUE(!spy->isEmpty() || spy->wait(2000)) << "the graphs are drawn again";
    }

    static QStringList ListColumn(DataForm* form, int column)
    {
        // The first DataListView child found is read row by row, as display strings.
        const QAbstractItemModel* model = form->findChild<DataListView*>()->model();
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row)
            cells << model->data(model->index(row, column)).toString();
        return cells;
    }

    static Shown ShownBy(DataForm* form)
    {
        Shown shown;
        const QAbstractItemModel* model = form->findChild<DataListView*>()->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            // Each column is stored as its header followed by its cells, so a changed header also
            // shows up in the comparison.
            shown.list << model->headerData(column, Qt::Horizontal).toString() << ListColumn(form, column);
        }
        for (std::size_t c = 0; c < form->Data().channels.size(); ++c)
            shown.statistics << WholeStatistics(form, static_cast<int>(c));
        // The summary table and the limit edits are read on tab 2, and then tab 0 is shown again.
        // This keeps the tab the test is on the same after each call.
        form->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(2);
        auto* table = form->findChild<QTableWidget*>(QStringLiteral("SummaryTable"));
        for (int c = 0; c < table->columnCount(); ++c)
            shown.summary << table->horizontalHeaderItem(c)->text();
        for (int r = 0; r < table->rowCount(); ++r) {
            shown.summary << table->verticalHeaderItem(r)->text();
            for (int c = 0; c < table->columnCount(); ++c)
                shown.summary << table->item(r, c)->text();
        }
        for (std::size_t c = 0; c < form->Data().channels.size(); ++c) {
            // Limits are read for each channel as low then high, named by the channel index
            // (LimitLow_0, LimitHigh_0, …).
            shown.limits << form->findChild<QLineEdit*>(QStringLiteral("LimitLow_%1").arg(c))->text()
                         << form->findChild<QLineEdit*>(QStringLiteral("LimitHigh_%1").arg(c))->text();
        }
        form->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(0);
        return shown;
    }

    static QString Figure(DataForm* form, const QString& row, int channel)
    {
        // This leaves tab 2 in view. A row is found by its vertical header text, and the column is
        // the channel index.
        form->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(2);
        auto* table = form->findChild<QTableWidget*>(QStringLiteral("SummaryTable"));
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->verticalHeaderItem(r)->text() == row)
                return table->item(r, channel)->text();
        }
        // A missing row gives a readable text instead of a null item, so the assertion fails with
        // a message rather than a crash.
        return QStringLiteral("(no row %1)").arg(row);
    }

    QString PanelValue(const QString& label) const
    {
        const auto* picture = panel->findChild<KelvarinStatusPicture*>(QStringLiteral("KelvarinStatusPicture"));
        for (const DevicePanel::StatusLine& line : picture->state().lines)
            if (line.label == label)
                return line.value;
        // A missing label likewise gives a placeholder value that fails the comparison.
        return QStringLiteral("<no line>");
    }

    static QString Degrees(const char* number, bool fahrenheit)
    {
        // The sign text is looked up the same way the panel builds it, so "30" plus the °C sign
        // matches the panel line exactly.
        return QLatin1String(number) + LangageSet::GetMessageText(fahrenheit ? Msg::FahrenheitSign : Msg::CelsiusSign);
    }

    QTemporaryDir files;
    KelvarinBaseForm* panel = nullptr;
};

TEST_F(UnitChangeTest, EveryWindowAndThePanelShowTheNewUnitAtOnce)
{
    DataForm* download = OpenDownload();
    ASSERT_NE(download, nullptr);
    DataForm* file = OpenCsvFile();
    ASSERT_NE(file, nullptr);
    // Different pointers show that opening the CSV file made a second window rather than bringing
    // back the first.
    ASSERT_NE(download, file);
    // Limits typed in °C in the file's window.
    file->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(2);
    for (const auto& [name, text] : {std::pair{"LimitLow_0", "-18.50"}, std::pair{"LimitHigh_0", "8.00"}}) {
        auto* edit = file->findChild<QLineEdit*>(QLatin1String(name));
        edit->setText(QLatin1String(text));
        // setText does not emit editingFinished, so it is emitted here to make the window take the
        // typed limit.
        emit edit->editingFinished();
    }
    EXPECT_EQ(PanelValue(QStringLiteral("Temp Alarm (Max)")), Degrees("30", false));

    for (DataForm* form : {download, file}) {
        // Each window first waits until its first channel's graph image exists, so later redraws
        // are measured against windows that were fully drawn.
        ASSERT_TRUE(QTest::qWaitFor([form] { return !form->Data().channels[0].view.graph_image.isNull(); }, 2000));
        for (const ColumnCase& c : Columns)
            ASSERT_EQ(ListColumn(form, c.column), c.celsius) << "column " << c.column;
    }
    // The °C snapshots are taken before any switch; each later round trip must reproduce them
    // exactly.
    const Shown downloadCelsius = ShownBy(download);
    const Shown fileCelsius = ShownBy(file);

    ChooseUnit(1);
    for (DataForm* form : {download, file}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        for (const ColumnCase& c : Columns)
            EXPECT_EQ(ListColumn(form, c.column), c.fahrenheit) << "column " << c.column;
        const QAbstractItemModel* model = form->findChild<DataListView*>()->model();
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), LangageSet::GetColumnTitle(12));
        EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), LangageSet::GetColumnTitle(13));
        EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), LangageSet::GetColumnTitle(15));
        const QString statistics = WholeStatistics(form, 0);
        // -40.00 and 97.95 are channel 0's minimum and maximum in °F: -40 stays -40, and 36.64 ×
        // 1.8 + 32 = 97.952.
        EXPECT_TRUE(statistics.contains(QStringLiteral("-40.00"))) << statistics.toStdString();
        EXPECT_TRUE(statistics.contains(QStringLiteral("97.95"))) << statistics.toStdString();
        EXPECT_TRUE(WholeStatistics(form, 1).contains(QStringLiteral("100.00")));
        EXPECT_EQ(Figure(form, QStringLiteral("Maximum"), 0), QStringLiteral("97.95"));
        EXPECT_EQ(Figure(form, QStringLiteral("Minimum"), 0), QStringLiteral("-40.00"));
        EXPECT_EQ(Figure(form, QStringLiteral("Maximum"), 1), QStringLiteral("100.00"));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("DataDispLabel_0"))->text().trimmed(),
                  LangageSet::GetColumnTitle(12));
    }
    // The logger's own alarm values in °F, not 86 and 23 converted from whole °C.
    EXPECT_EQ(download->findChild<QLineEdit*>(QStringLiteral("LimitLow_0"))->text(), QStringLiteral("24.00"));
    EXPECT_EQ(download->findChild<QLineEdit*>(QStringLiteral("LimitHigh_0"))->text(), QStringLiteral("87.00"));
    // The file's typed limits are converted: -18.50 × 1.8 + 32 = -1.30 and 8.00 × 1.8 + 32 =
    // 46.40.
    EXPECT_EQ(file->findChild<QLineEdit*>(QStringLiteral("LimitLow_0"))->text(), QStringLiteral("-1.30"));
    EXPECT_EQ(file->findChild<QLineEdit*>(QStringLiteral("LimitHigh_0"))->text(), QStringLiteral("46.40"));
    EXPECT_EQ(PanelValue(QStringLiteral("Temp Alarm (Max)")), Degrees("87", true));
    EXPECT_EQ(PanelValue(QStringLiteral("Temp Alarm (Min)")), Degrees("24", true));
    // The two windows are left on different tabs, so the saved picture shows more than one view in
    // °F.
    download->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(0);
    file->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(1);
    SavePicture(*mainForm, QStringLiteral("unit_change_fahrenheit"));

    // Back and forth: every figure as it was, in both units.
    const Shown downloadFahrenheit = ShownBy(download);
    const Shown fileFahrenheit = ShownBy(file);
    // Ten round trips compare every text each time. Any drift from converting already-converted
    // values would show as a changed digit, such as 20.05 becoming 20.04.
    for (int i = 0; i < 10; ++i) {
        ChooseUnit(0);
        ASSERT_EQ(ShownBy(download), downloadCelsius) << "round " << i;
        ASSERT_EQ(ShownBy(file), fileCelsius) << "round " << i;
        ChooseUnit(1);
        ASSERT_EQ(ShownBy(download), downloadFahrenheit) << "round " << i;
        ASSERT_EQ(ShownBy(file), fileFahrenheit) << "round " << i;
    }
    EXPECT_EQ(PanelValue(QStringLiteral("Temp Alarm (Max)")), Degrees("87", true));
}

TEST_F(UnitChangeTest, AFileInTheOtherUnitOpensInTheOneInForce)
{
    // The unit is set to °F before the °C file is opened, so the window must convert on opening.
    ApplicationStatus::SetTempMode(1);
    DataForm* file = OpenCsvFile();
    ASSERT_NE(file, nullptr);
    for (const ColumnCase& c : Columns)
        EXPECT_EQ(ListColumn(file, c.column), c.fahrenheit) << "column " << c.column;
    // The limits stay at their default even though the file's status carries alarm limits.
    EXPECT_EQ(file->Data().channels[0].limits, ChannelLimits{});
    // What a save would write are the values as they were read.
    File::CsvData reread;
    ASSERT_TRUE(File::CsvFileRead(files.filePath(QStringLiteral("celsius.csv")), reread));
    EXPECT_EQ(file->Data().ChannelArrays(), reread.channels);
}

TEST_F(UnitChangeTest, ARecordingConvertsAndItsNextSamplesArriveInTheNewUnit)
{
    constexpr double Second = DateTimeValue::OneSecond;
    // The clock is set one second before the first sample's stamp, so that sample is no older than
    // "now" when the recording starts.
    Clock::SetNowSource([] { return Stamps[1] - Second; });
    ASSERT_NE(mainForm->CreateDataWindow(), nullptr);
    DataForm* form = forms.last();
    form->RealStart(1);
    // The logger's readings come in °C, the unit the recording started in.
    form->Core()->Live().AllDataSet(HandedRecording({{KindTemperatureC, 20.0}, {KindHumidity, 50.0}}, {0.0, Stamps[1]}, {0, 1}, DataFormRealtime, {}));
    ASSERT_EQ(ShownForm(), form);
    // The next sample, -10 °C, arrives one second later.
    form->Core()->Live().OneDataSet({{KindTemperatureC, -10.0}, {KindHumidity, 51.0}}, Stamps[1] + Second);

    ChooseUnit(1);
    // The converted values are 20 × 1.8 + 32 = 68 and -10 × 1.8 + 32 = 14.
    EXPECT_EQ(ListColumn(form, 2), (QStringList{"68.00", "14.00"}));
    // The automatic scroll's value range follows: the extremes in view ± its margin.
    EXPECT_DOUBLE_EQ(form->Data().channels[0].view.top_value, 68.0 + AutoScrollWindow::ValueMargin);
    EXPECT_DOUBLE_EQ(form->Data().channels[0].view.bottom_value, 14.0 - AutoScrollWindow::ValueMargin);
    // The sample still arrives in °C (25) and is shown as 77. So the window converts new samples
    // as they come, and the automatic scroll's top moves to 77 plus its margin.
    form->Core()->Live().OneDataSet({{KindTemperatureC, 25.0}, {KindHumidity, 52.0}}, Stamps[1] + 2 * Second);
    EXPECT_EQ(ListColumn(form, 2), (QStringList{"68.00", "14.00", "77.00"}));
    EXPECT_EQ(ListColumn(form, 3), (QStringList{"50.00", "51.00", "52.00"}));
    EXPECT_EQ(Figure(form, QStringLiteral("Maximum"), 0), QStringLiteral("77.00"));
    EXPECT_DOUBLE_EQ(form->Data().channels[0].view.top_value, 77.0 + AutoScrollWindow::ValueMargin);

    ChooseUnit(0);
    // Switching back gives exactly the °C values, including the sample that arrived while °F was
    // in force.
    EXPECT_EQ(ListColumn(form, 2), (QStringList{"20.00", "-10.00", "25.00"}));
    // Two No answers are queued for the questions that ending the recording may ask; with none
    // queued the scripted backend would answer Cancel.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
    form->RealEnd();
}

} // namespace
