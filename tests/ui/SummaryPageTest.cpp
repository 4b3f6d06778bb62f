/*
 * Tests the summary page of a data window and the printed report, using a one-hour download whose
 * logger had alarms on. `Open` feeds that download through the core and returns the shown form;
 * the helpers read figures from the summary table by row heading, type into limit fields as a user
 * would, and read the colour the data list gives a sample. The tests check that the alarm limits
 * become the limits of the summary, list and graph, that a view-only summary follows the zoomed
 * range, that typed limits are checked and kept per recognition name, and that the report kind
 * prints one PDF page through a printer backend writing to a file.
 */
#include "DataFormFixture.h"

#include "AccessibilityCheck.h"
#include "ApplicationStatus.h"
#include "DataListView.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "LimitLines.h"
#include "PdfText.h"
#include "PrintOutForm.h"
#include "PrintTestData.h"
#include "PrintText.h"
#include "PrinterBackend.h"
#include "RecDataPrintOut.h"
#include "ReportPrintOut.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// One hour at one sample a minute, temperature rising 20.0 .. 25.9 °C, from a logger whose
// alarms were on at 25 and 21 °C: samples 1-10 lie below 21, samples 52-60 above 25.
struct AlarmedDownload {
    // Each channel, the stamps and the marks start with one leading entry; the loop then appends
    // the 60 samples.
    std::vector<std::vector<double>> channels{{11}, {13}};
    std::vector<double> stamps{0.0};
    std::vector<int> marks{0};
    HardStatus status{};

    explicit AlarmedDownload(const QString& name)
    {
        for (int i = 0; i < 60; ++i) {
            // Stamps count days, so i / 1440 adds i minutes.
            stamps.push_back(45356.5 + i / 1440.0);
            marks.push_back(i == 0 ? 1 : 0);
            // Sample i + 1 reads 20.0 + i / 10: sample 10 is 20.9, below 21; sample 11 is 21.0, on
            // the limit; samples 52..60 (25.1..25.9) lie above 25, nine in all.
            channels[0].push_back(20.0 + i / 10.0);
            // The second channel is flat and has no limits.
            channels[1].push_back(50.0);
        }
        status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
        status[StatusSlot::IntervalValue] = StatusValue::number(1);
        status[StatusSlot::IntervalUnit] = StatusValue::number(1);
        // The recognition name is what typed limits are remembered under.
        status[StatusSlot::RecognitionName] = StatusValue::text(name);
        status[StatusSlot::UpperAlarmSwitch] = StatusValue::number(2);
        status[StatusSlot::LowerAlarmSwitch] = StatusValue::number(2);
        status[StatusSlot::UpperLimitC] = StatusValue::number(25);
        status[StatusSlot::LowerLimitC] = StatusValue::number(21);
    }
};

// Opens the main window with data windows before each test and gives helpers to read the summary
// page.
class SummaryPageTest : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        StartWithDataForms();
        mainForm->resize(1200, 900);
    }

    DataForm* Open(const QString& name = QStringLiteral("FRG1"))
    {
        const AlarmedDownload data(name);
        // Each call opens a further data window for a fresh download.
        core().DataFormOpen(data.channels, data.stamps, data.marks, DataFormDownload, data.status);
        return ShownForm();
    }

    static QString Figure(DataForm* form, const QString& row, int channel)
    {
        auto* table = form->findChild<QTableWidget*>(QStringLiteral("SummaryTable"));
        // Rows are found by their heading text; a missing row or table gives a marker text, so the
        // assertion shows what was absent instead of crashing.
        for (int r = 0; table && r < table->rowCount(); ++r) {
            if (table->verticalHeaderItem(r)->text() == row)
                return table->item(r, channel)->text();
        }
        return QStringLiteral("(no row %1)").arg(row);
    }

    static void ShowSummary(DataForm* form)
    {
        // The summary is the third tab.
        form->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(2);
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        // `setText` does not emit `editingFinished`, so it is emitted by hand to run the form's
        // check as typing would.
        emit edit->editingFinished();
    }

    static QColor ListColour(DataForm* form, int sample)
    {
        const QAbstractItemModel* model = form->findChild<DataListView*>()->model();
        // Samples count from 1 and rows from 0; column 2 holds the values. An invalid colour means
        // no colour was set.
        return model->data(model->index(sample - 1, 2), Qt::ForegroundRole).value<QColor>();
    }
};

TEST_F(SummaryPageTest, TheAlarmsOfTheDownloadAreTheLimitsEverywhere)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    ShowSummary(form);
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("LimitLow_0"))->text(), QStringLiteral("21.00"));
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("LimitHigh_0"))->text(), QStringLiteral("25.00"));
    EXPECT_TRUE(Control<QLineEdit>(form, QStringLiteral("LimitHigh_1"))->text().isEmpty());
    // Samples above 25 form one unbroken run, so one event of nine samples.
    EXPECT_EQ(Figure(form, QStringLiteral("Above: events"), 0), QStringLiteral("1"));
    EXPECT_EQ(Figure(form, QStringLiteral("  samples"), 0), QStringLiteral("9"));
    EXPECT_EQ(Figure(form, QStringLiteral("Below: events"), 0), QStringLiteral("1"));
    // The last sample: 20.0 + 59 / 10.
    EXPECT_EQ(Figure(form, QStringLiteral("Maximum"), 0), QStringLiteral("25.90"));
    // A channel without limits shows a dash.
    EXPECT_EQ(Figure(form, QStringLiteral("Above: events"), 1), QStringLiteral("-"));
    SavePicture(*mainForm, QStringLiteral("data_form_summary"));

    // The list: sample 10 (20.90) below, 11 (21.00) on the limit, 52 (25.10) above.
    EXPECT_EQ(ListColour(form, 10), QColor(0x0040e0));
    // A value equal to a limit is not coloured.
    EXPECT_FALSE(ListColour(form, 11).isValid());
    EXPECT_FALSE(ListColour(form, 51).isValid());
    EXPECT_EQ(ListColour(form, 52), QColor(0xd00000));

    // The graph: a dashed line at each limit across the plot area.
    form->findChild<QTabWidget*>(QStringLiteral("MainTabStrip"))->setCurrentIndex(0);
    auto* picture = form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_0"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Data().channels[0].view.graph_image.isNull(); }, 2000));
    const QImage grabbed = picture->grab().toImage();
    const DataGraph::GraphScale scale =
        DataGraph::ScaleOf(form->Navigator().Dates(), form->Data().channels[0].view, QSizeF(picture->size()));
    const auto countOnRow = [&](double value, const QColor& colour) {
        // The limit's value is mapped to a plot row and scaled to the grabbed image's device
        // pixels.
        const int row = static_cast<int>(scale.ToPixel(0.0, value).y() * grabbed.devicePixelRatio());
        int count = 0;
        for (int x = 0; x < grabbed.width(); ++x)
            count += grabbed.pixelColor(x, row) == colour ? 1 : 0;
        return count;
    };
    EXPECT_GT(countOnRow(25.0, LimitLines::ScreenHighColour), grabbed.width() / 4);
    EXPECT_GT(countOnRow(21.0, LimitLines::ScreenLowColour), grabbed.width() / 4);
    // More than a quarter of the row but not all of it has the limit's colour, so the line is
    // dashed.
    EXPECT_LT(countOnRow(25.0, LimitLines::ScreenHighColour), grabbed.width()) << "dashed, not solid";
    SavePicture(*mainForm, QStringLiteral("data_form_limit_lines"));
}

TEST_F(SummaryPageTest, FiguresOfTheSamplesInViewWhenAsked)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    // Zoom the graphs in, then ask for the samples in view only.
    QTest::mouseClick(Control<QAbstractButton>(form, QStringLiteral("G_Date_Zoom_In_Command")), Qt::LeftButton);
    const DateView& dates = form->Navigator().Dates();
    // The range of sample indexes inside the zoomed date view.
    const ViewRange inView = form->Data().FindViewRange(dates.view_start, dates.view_end);
    ASSERT_FALSE(inView.isEmpty());
    ASSERT_LT(inView.last - inView.first + 1, 60);
    ShowSummary(form);
    EXPECT_EQ(Figure(form, QStringLiteral("Samples"), 0), QStringLiteral("60"));
    Control<QCheckBox>(form, QStringLiteral("SummaryViewOnlyCheck"))->setChecked(true);
    // Values only rise, so the view's minimum is its first sample.
    EXPECT_EQ(Figure(form, QStringLiteral("Samples"), 0), QString::number(inView.last - inView.first + 1));
    EXPECT_EQ(Figure(form, QStringLiteral("Minimum"), 0),
              QString::number(form->Data().channels[0].values[static_cast<std::size_t>(inView.first)], 'f', 2));
}

TEST_F(SummaryPageTest, TypedLimitsAreRememberedForTheLoggerAndBadOnesRefused)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    ShowSummary(form);
    auto* high = Control<QLineEdit>(form, QStringLiteral("LimitHigh_0"));
    auto* low = Control<QLineEdit>(form, QStringLiteral("LimitLow_0"));
    Type(high, QStringLiteral("25.5"));
    Type(low, QString());
    // Above 25.5 are samples 57..60 (25.6..25.9), four.
    EXPECT_EQ(Figure(form, QStringLiteral("  samples"), 0), QStringLiteral("4"));
    EXPECT_EQ(Figure(form, QStringLiteral("Below: events"), 0), QStringLiteral("-"));
    // With no low limit, sample 1 is no longer coloured.
    EXPECT_FALSE(ListColour(form, 1).isValid());

    // Not a number, or low above high: the limits in force stay, with a message.
    Type(low, QStringLiteral("warm"));
    // A field that fails the check goes back to the limit in force, here none.
    EXPECT_TRUE(low->text().isEmpty());
    // 30 is a number but lies above the high limit of 25.5.
    Type(low, QStringLiteral("30"));
    EXPECT_TRUE(low->text().isEmpty());
    EXPECT_TRUE(Control(form, QStringLiteral("LimitsMessageLabel"))->isVisible());

    // The next download of the same logger starts with them; another logger with its alarms.
    DataForm* again = Open();
    ASSERT_NE(again, nullptr);
    // Limits typed for this recognition name come back with its next download.
    EXPECT_EQ(Control<QLineEdit>(again, QStringLiteral("LimitHigh_0"))->text(), QStringLiteral("25.50"));
    EXPECT_TRUE(Control<QLineEdit>(again, QStringLiteral("LimitLow_0"))->text().isEmpty());
    DataForm* other = Open(QStringLiteral("FRG2"));
    ASSERT_NE(other, nullptr);
    // Another recognition name starts from its logger's alarms.
    EXPECT_EQ(Control<QLineEdit>(other, QStringLiteral("LimitHigh_0"))->text(), QStringLiteral("25.00"));
    ShowSummary(other);
    ExpectAccessible(other);
}

// Printers that print into PDF files of a folder.
class FilePrinter : public PrinterBackend {
public:
    // The printer registers itself for print dialogs while it exists, so it must outlive the
    // dialog that uses it.
    explicit FilePrinter(QString path) : m_path(std::move(path)) { PrintOutForm::SetPrinterBackend(this); }
    ~FilePrinter() override { PrintOutForm::SetPrinterBackend(nullptr); }
    QStringList PrinterNames() override { return {QStringLiteral("Office")}; }
    QString DefaultPrinterName() override { return QStringLiteral("Office"); }
    std::unique_ptr<QPagedPaintDevice> OpenPrinter(const QString&) override
    {
        // Any printer name writes a PDF to the one path.
        return RecDataPrintOut::NewPdfWriter(m_path, QString());
    }

private:
    QString m_path;
};

TEST(ReportPrintKind, ThePrintDialogPrintsTheReportOnOnePage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    FilePrinter printer(pdf);
    DataSet data = PrintTest::MinuteData(120, 3);
    // Limits given directly, so the report shows them formatted with two decimals.
    data.channels[0].limits = ChannelLimits{20.5, 31.0};

    PrintOutForm form;
    form.Prepare(PrintText::DataFormCaption(data), ReportPrintOut::ReportPrint,
                 PrintText::DataInfo(data, QStringLiteral("Info title")), {}, data);
    form.show();
    // The report kind shows only its own option frame.
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("PrintFrame_3"))->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("PrintFrame_1"))->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("PrintFrame_2"))->isVisible());
    ExpectAccessible(&form);
    // OK prints at once through the file printer.
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("OKCommand")), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    const QStringList pages = PdfText::Pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char* expected : {"Recording report", "Recognition name: AB12", "Record interval: 1Minute", "Low limit",
                                 "20.50", "31.00", "Above: events",
                                 "oven.csv", "Printed "})
        EXPECT_TRUE(pages.front().contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                          << pages.front().toStdString();
}

} // namespace
