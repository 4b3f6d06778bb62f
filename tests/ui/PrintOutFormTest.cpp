/*
 * Tests PrintOutForm, the print dialog for list, graph and report prints, end to end. FilePrinters
 * installs itself as the form's printer backend for as long as it lives, and each named printer
 * writes a PDF file in the temporary folder, so PdfText can read a print back. The "PDF file"
 * entry asks for a file through ScriptedFileDialogs instead. The fixture prepares the form with
 * PrintTest data and presses OKCommand. The tests then check the printer list, the tab order, the
 * linked start/end sample boxes, progress, printed rows, footers, limit marks, graph colours, and
 * what happens on cancel or a failed write.
 */
#include "PrintOutForm.h"
#include "AccessibilityCheck.h"

#include "DateView.h"
#include "GraphDraw.h"
#include "LimitLines.h"
#include "PdfText.h"
#include "PrintTestData.h"
#include "PrintedPages.h"
#include "PrintText.h"
#include "PrinterBackend.h"
#include "RecDataPrintOut.h"
#include "ReportPrintOut.h"
#include "SampleSpinBox.h"
#include "ScriptedFileDialogs.h"
#include "SmallDisk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Printers that print into PDF files of a folder, one file per printer name.
class FilePrinters : public PrinterBackend {
public:
    // Registers itself with PrintOutForm on construction and unregisters in the destructor, so
    // later tests never reach a destroyed backend; tests create it before Open.
    FilePrinters(QStringList names, QString defaultName, QString folder)
        : m_names(std::move(names)), m_default(std::move(defaultName)), m_folder(std::move(folder))
    {
        PrintOutForm::SetPrinterBackend(this);
    }
    ~FilePrinters() override { PrintOutForm::SetPrinterBackend(nullptr); }

    void SetNames(QStringList names) { m_names = std::move(names); }
    // Printer "Office" prints to <folder>/Office.pdf. A name holding "/", such as
    // "missing/Office", points into a subfolder that does not exist.
    QString FileOf(const QString& name) const { return m_folder + QLatin1Char('/') + name + QStringLiteral(".pdf"); }

    QStringList PrinterNames() override { return m_names; }
    QString DefaultPrinterName() override { return m_default; }
    std::unique_ptr<QPagedPaintDevice> OpenPrinter(const QString& name) override
    {
        return RecDataPrintOut::NewPdfWriter(FileOf(name), QString());
    }

private:
    QStringList m_names;
    QString m_default;
    QString m_folder;
};

class PrintOutFormTest : public ::testing::Test {
protected:
    // A missing control is reported by name as a non-fatal failure, and the test carries on with
    // whatever findChild returned.
    template <typename T>
    T* Control(const char* name)
    {
        T* control = m_form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Prepare receives the data's caption and an information text built with "Info title", which
    // later checks search the printed pages for.
    void Open(int tab, const DataSet& data, const std::vector<QImage>& graphs = {})
    {
        m_form.Prepare(PrintText::DataFormCaption(data), tab, PrintText::DataInfo(data, QStringLiteral("Info title")),
                       graphs, data);
        m_form.show();
    }

    void ClickPrint() { QTest::mouseClick(Control<QPushButton>("OKCommand"), Qt::LeftButton); }

    QString InFolder(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_folder;
    ScriptedFileDialogs m_dialogs;
    // Declared last, so the form is destroyed before m_dialogs and m_folder, because members are
    // destroyed in reverse order.
    PrintOutForm m_form;
};

TEST_F(PrintOutFormTest, WithoutPrintersSaysSoAndPrintsIntoAPdfFile)
{
    // With no printers and no default, the combo holds only the PDF entry and the no-printer label
    // is shown.
    FilePrinters printers({}, QString(), m_folder.path());
    const DataSet data = PrintTest::MinuteData(250, 3);
    Open(RecDataPrintOut::ListPrint, data);

    auto* combo = Control<QComboBox>("PrinterCombo");
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), PrintOutForm::PdfEntryText());
    EXPECT_TRUE(Control<QLabel>("NoPrinterLabel")->isVisible());

    // The answer has no extension; the print is then looked for at list.pdf.
    m_dialogs.fileAnswers = {InFolder("list")};
    ClickPrint();

    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    ASSERT_EQ(m_dialogs.fileRequests.size(), 1u);
    // The proposed PDF name is the data's default_file_name with ".pdf" added.
    EXPECT_TRUE(m_dialogs.fileRequests.front().start.endsWith(data.default_file_name + QStringLiteral(".pdf")));
    const QStringList pages = PdfText::Pages(InFolder("list.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.front().contains(QStringLiteral("Info title")));
}

struct PrintKindCase {
    int tab;
    // Object names of the controls in the expected Tab order for that print kind.
    QStringList tabOrder;
};

class PrintOutFormKeyboardTest : public PrintOutFormTest, public ::testing::WithParamInterface<PrintKindCase> {};

// Tab goes from the range to the printer, to the information beside them, then to the buttons.
TEST_P(PrintOutFormKeyboardTest, EveryControlIsNamedAndTabFollowsTheLayout)
{
    FilePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"), m_folder.path());
    Open(GetParam().tab, PrintTest::MinuteData(250, 3));
    ExpectAccessible(&m_form);
    // A list print starts with the two range boxes; a graph print has none, so its order begins at
    // the printer combo.
    EXPECT_EQ(TabOrder(&m_form), GetParam().tabOrder);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintOutFormKeyboardTest,
                         ::testing::Values(PrintKindCase{RecDataPrintOut::ListPrint,
                                                         {"ListStartCombo", "ListEndCombo", "PrinterCombo",
                                                          "InfoCheck", "InfoText", "OKCommand", "CancelCommand"}},
                                           PrintKindCase{RecDataPrintOut::GraphPrint,
                                                         {"PrinterCombo", "InfoCheck", "InfoText", "OKCommand",
                                                          "CancelCommand"}}));

TEST_F(PrintOutFormTest, OffersThePrintersWithTheDefaultChosenAndThePdfEntryLast)
{
    // Two printers plus the PDF entry make 3 items. The default "Lab" is current even though
    // "Office" is at index 0.
    FilePrinters printers({QStringLiteral("Office"), QStringLiteral("Lab")}, QStringLiteral("Lab"), m_folder.path());
    const DataSet data = PrintTest::MinuteData(20, 1);
    Open(RecDataPrintOut::GraphPrint, data);

    auto* combo = Control<QComboBox>("PrinterCombo");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Office"));
    EXPECT_EQ(combo->itemText(2), PrintOutForm::PdfEntryText());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Lab"));
    EXPECT_FALSE(Control<QLabel>("NoPrinterLabel")->isVisible());
    EXPECT_TRUE(Control<QGroupBox>("PrintFrame_1")->isVisible());
    EXPECT_FALSE(Control<QGroupBox>("PrintFrame_2")->isVisible());
    // The window title is "Print   (" followed by the data caption and ")".
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("Print   (") + PrintText::DataFormCaption(data) + QLatin1Char(')'));

    // The printer chosen stays chosen for the next print.
    QTest::keyClick(combo, Qt::Key_Up);
    // Up from "Lab" selects "Office", the entry above it.
    ASSERT_EQ(combo->currentText(), QStringLiteral("Office"));
    ClickPrint();
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(printers.FileOf(QStringLiteral("Office"))));
    EXPECT_TRUE(m_dialogs.fileRequests.empty()) << "a printer asks for no file";

    // A new form, prepared but never shown, already selects "Office", so the choice outlives the
    // form that made it.
    PrintOutForm next;
    next.Prepare(QStringLiteral("again"), RecDataPrintOut::GraphPrint, QString(), {}, data);
    EXPECT_EQ(next.findChild<QComboBox*>(QStringLiteral("PrinterCombo"))->currentText(), QStringLiteral("Office"));
}

TEST_F(PrintOutFormTest, PrinterListIsReadAgainWhenItDropsDown)
{
    FilePrinters printers({}, QString(), m_folder.path());
    const DataSet data = PrintTest::MinuteData(20, 1);
    Open(RecDataPrintOut::GraphPrint, data);
    auto* combo = Control<QComboBox>("PrinterCombo");
    ASSERT_EQ(combo->count(), 1);

    printers.SetNames({QStringLiteral("Plugged in")});
    // Opening the drop-down reads the backend's names again. The new printer is added ahead of the
    // PDF entry, the PDF entry stays selected, and the no-printer label is hidden.
    combo->showPopup();
    combo->hidePopup();

    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Plugged in"));
    EXPECT_EQ(combo->currentText(), PrintOutForm::PdfEntryText()) << "the choice stays";
    EXPECT_FALSE(Control<QLabel>("NoPrinterLabel")->isVisible());
}

TEST_F(PrintOutFormTest, ListPrintPreselectsTheFirstHundredAndKeepsTheRangeInOrder)
{
    FilePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"), m_folder.path());
    const DataSet data = PrintTest::MinuteData(250, 2);
    Open(RecDataPrintOut::ListPrint, data);

    auto* start = Control<SampleSpinBox>("ListStartCombo");
    auto* end = Control<SampleSpinBox>("ListEndCombo");
    EXPECT_EQ(start->value(), 1);
    // With 250 samples, the range starts preselected as samples 1 to 100.
    EXPECT_EQ(end->value(), 100);
    EXPECT_EQ(start->text(), PrintText::RangeItemText(data, 1));
    auto* info = Control<QPlainTextEdit>("InfoText");
    // The edit holds "\n" line breaks while RangeInfo uses "\r\n", so the shown text is converted
    // before comparing.
    EXPECT_EQ(info->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
              PrintText::RangeInfo(PrintText::DataInfo(data, QStringLiteral("Info title")), data, 1, 100));

    // Start 180 lies after end 100, so end follows to 180. End 150 then lies before start 180, so
    // start follows down to 150.
    start->setValue(180);
    EXPECT_EQ(end->value(), 180) << "a start after the end moves the end";
    end->setValue(150);
    EXPECT_EQ(start->value(), 150) << "an end before the start moves the start";
    EXPECT_EQ(info->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
              PrintText::RangeInfo(PrintText::DataInfo(data, QStringLiteral("Info title")), data, 150, 150));

    // Typing a sample number picks it.
    end->selectAll();
    QTest::keyClicks(end, QStringLiteral("240"));
    QTest::keyClick(end, Qt::Key_Return);
    EXPECT_EQ(end->value(), 240);
}

// The range rule waits for a finished edit: "362" typed into End after Start 200 is not
// taken as 3, then 36, pulling Start down on the way.
TEST_F(PrintOutFormTest, TheRangeRuleAppliesToFinishedEditsOnly)
{
    FilePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"), m_folder.path());
    const DataSet data = PrintTest::MinuteData(400, 2);
    Open(RecDataPrintOut::ListPrint, data);
    // Leaving a box is one way to finish its edit: the dialog must have the focus.
    m_form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    auto* start = Control<SampleSpinBox>("ListStartCombo");
    auto* end = Control<SampleSpinBox>("ListEndCombo");
    auto* info = Control<QPlainTextEdit>("InfoText");
    // infoOf is the information text expected for a given range; shownInfo is what the edit holds,
    // with line breaks converted.
    const auto infoOf = [&](int first, int last) {
        return PrintText::RangeInfo(PrintText::DataInfo(data, QStringLiteral("Info title")), data, first, last);
    };
    const auto shownInfo = [&] { return info->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); };
    // Types over the box's text, or on after what was typed into it before.
    const auto type = [](SampleSpinBox* box, const QString& digits, bool over) {
        box->setFocus();
        if (over)
            box->selectAll();
        QTest::keyClicks(box, digits);
    };

    // Each step types into one box, optionally finishes the edit, then checks both values and the
    // information text.
    struct Step {
        const char* what;
        SampleSpinBox* box;
        const char* typed;
        bool over;
        std::function<void()> finish; // ends the edit, or nothing
        int start;
        int end;
    };
    const Step steps[] = {
        {"Start 200, Tab: End moves up", start, "200", true, [&] { QTest::keyClick(start, Qt::Key_Tab); }, 200, 200},
        {"End half typed", end, "36", true, {}, 200, 200},
        {"End 362, Tab", end, "2", false, [&] { QTest::keyClick(end, Qt::Key_Tab); }, 200, 362},
        {"End 150 typed, not finished", end, "150", true, {}, 200, 362},
        {"leaving the box finishes it", end, "", false, [&] { start->setFocus(); }, 150, 150},
        {"Start 300 finished by the up arrow", start, "300", true, [&] { QTest::keyClick(start, Qt::Key_Up); }, 301, 301},
        {"End 320 finished by the down arrow", end, "320", true, [&] { QTest::keyClick(end, Qt::Key_Down); }, 301, 319},
        // Enter also prints, so it comes last.
        {"End 362 with Enter", end, "362", true, [&] { QTest::keyClick(end, Qt::Key_Return); }, 301, 362},
    };
    for (const Step& step : steps) {
        // A step with empty typed text only runs its finish action.
        if (*step.typed != '\0')
            type(step.box, QString::fromLatin1(step.typed), step.over);
        if (step.finish)
            step.finish();
        EXPECT_EQ(start->value(), step.start) << step.what;
        EXPECT_EQ(end->value(), step.end) << step.what;
        EXPECT_EQ(shownInfo(), infoOf(step.start, step.end)) << step.what;
    }
}

TEST_F(PrintOutFormTest, PrintsTheChosenRowsWithThePagesItEstimated)
{
    FilePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"), m_folder.path());
    const DataSet data = PrintTest::MinuteData(400, 3);
    Open(RecDataPrintOut::ListPrint, data);
    Control<SampleSpinBox>("ListStartCombo")->setValue(21);
    Control<SampleSpinBox>("ListEndCombo")->setValue(330);
    // The page estimate is read before printing, then compared with the page count of the real
    // print.
    const QString estimate = Control<QLabel>("ListAllPageNumLabel")->text();

    std::vector<int> shown;
    auto* progress = Control<QProgressBar>("PrintProgressPicture");
    EXPECT_FALSE(progress->isVisible());
    // Only values set while the bar is visible are recorded. The test expects at least three
    // steps, a final 100, and the bar hidden again once printing ends.
    QObject::connect(progress, &QProgressBar::valueChanged, progress, [&](int value) {
        if (progress->isVisible())
            shown.push_back(value);
    });
    ClickPrint();

    const QStringList pages = PdfText::Pages(printers.FileOf(QStringLiteral("Office")));
    ASSERT_GT(pages.size(), 1);
    EXPECT_EQ(estimate, PrintText::PageEstimateText(static_cast<int>(pages.size())));
    const QStringList rows = PrintTest::ListRows(pages.join(QString()));
    // Every sample from 1 to 400 is checked: its row must appear exactly when it lies in 21 to
    // 330.
    for (int s = 1; s <= 400; ++s)
        EXPECT_EQ(PrintTest::HasRow(rows, s, PrintTest::StampText(data, s)), s >= 21 && s <= 330) << "sample " << s;
    // The data came from a file: its name is at the foot of every page.
    PrintTest::ExpectFooters(pages, QStringLiteral("oven.csv"),
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_GE(shown.size(), 3u) << "the progress bar moves while rows are printed";
    EXPECT_EQ(shown.empty() ? 0 : shown.back(), 100);
    EXPECT_FALSE(progress->isVisible());
}

// The window's limits: values beyond them are marked in the list, and the graphs, drawn from
// the window's time view, carry them as lines. Data never saved are named by the window.
TEST_F(PrintOutFormTest, PrintsTheWindowsLimitsAndNamesTheWindowInTheFooter)
{
    FilePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"), m_folder.path());
    DataSet data = PrintTest::MinuteData(60, 2);
    // Emptying SourceFile makes the footer name the window caption instead of a file.
    data.hard_stat[StatusSlot::SourceFile] = StatusValue::text(QString());
    // Channel 0 gets limits 21.0 to 31.0; the list marks values beyond them, and the graph draws
    // them as lines.
    data.channels[0].limits = ChannelLimits{21.0, 31.0};
    const QString pdf = printers.FileOf(QStringLiteral("Office"));
    const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd"));

    {
        PrintOutForm form;
        form.Prepare(QStringLiteral("Download data - AB12"), RecDataPrintOut::ListPrint, QStringLiteral("Info"), {}, data);
        form.show();
        form.findChild<SampleSpinBox*>(QStringLiteral("ListEndCombo"))->setValue(60);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("OKCommand")), Qt::LeftButton);
        const QStringList pages = PdfText::Pages(pdf);
        PrintTest::ExpectFooters(pages, QStringLiteral("Download data - AB12"), today);
        const QStringList rows = PrintTest::ListRows(pages.join(QString()));
        ASSERT_EQ(rows.size(), 60);
        EXPECT_TRUE(rows[46].contains(QStringLiteral("\u25B2"))) << rows[46].toStdString(); // 31.75
        EXPECT_TRUE(rows[0].contains(QStringLiteral("\u25BC"))) << rows[0].toStdString();   // 20.25
        // Exactly 12 rows carry a marker, the total set by the MinuteData values against these
        // limits.
        EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("[\u25B2\u25BC]"))).size(), 3 + 5 + 4);
    }

    // The graph print takes a DateView initialised from the data and graphs drawn at 900×300,
    // passed to Prepare with &dates.
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    DataGraph::GraphDrawAll(data, dates, {true, true}, QSize(900, 300));
    PrintOutForm form;
    form.Prepare(QStringLiteral("Download data - AB12"), RecDataPrintOut::GraphPrint, QStringLiteral("Info"),
                 RecDataPrintOut::DisplayedGraphs(data), data, &dates);
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("OKCommand")), Qt::LeftButton);
    const QStringList pages = PdfText::Pages(pdf);
    PrintTest::ExpectFooters(pages, QStringLiteral("Download data - AB12"), today);
    const QImage page = PdfText::PageImage(pdf, 1, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperHighColour));
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperLowColour));
}

TEST_F(PrintOutFormTest, InformationIsPrintedAsEditedAndOnlyWhenTicked)
{
    FilePrinters printers({QStringLiteral("Office")}, QStringLiteral("Office"), m_folder.path());
    const DataSet data = PrintTest::MinuteData(30, 1);
    // Runs twice, once ticked and once unticked by Space. Unticking disables the edit and leaves
    // its text out of the print. The prepared "Data info" is never printed, because the edit's
    // text replaces it.
    for (const bool ticked : {true, false}) {
        PrintOutForm form;
        form.Prepare(QStringLiteral("caption"), RecDataPrintOut::ListPrint, QStringLiteral("Data info"), {}, data);
        form.show();
        auto* info = form.findChild<QPlainTextEdit*>(QStringLiteral("InfoText"));
        auto* check = form.findChild<QCheckBox*>(QStringLiteral("InfoCheck"));
        info->setPlainText(QStringLiteral("Edited by the user"));
        if (!ticked)
            QTest::keyClick(check, Qt::Key_Space);
        EXPECT_EQ(info->isEnabled(), ticked);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("OKCommand")), Qt::LeftButton);

        const QString all = PdfText::Pages(printers.FileOf(QStringLiteral("Office"))).join(QString());
        EXPECT_TRUE(all.contains(PrintTest::StampText(data, 30)));
        EXPECT_EQ(all.contains(QStringLiteral("Edited by the user")), ticked);
        EXPECT_FALSE(all.contains(QStringLiteral("Data info")));
    }
}

TEST_F(PrintOutFormTest, GraphPrintLeavesHiddenChannelsOut)
{
    FilePrinters printers({}, QString(), m_folder.path());
    const DataSet data = PrintTest::MinuteData(30, 3);
    // One colour per channel; the print shows each inverted. Channel 2 is hidden.
    const QRgb colours[] = {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    std::vector<QImage> graphs;
    for (const QRgb colour : colours) {
        QImage graph(900, 300, QImage::Format_RGB32);
        graph.fill(colour);
        graphs.push_back(graph);
    }
    // A null image stands for a hidden channel, so red must be absent from the page.
    graphs[1] = QImage();
    Open(RecDataPrintOut::GraphPrint, data, graphs);
    m_dialogs.fileAnswers = {InFolder("graphs.pdf")};
    ClickPrint();

    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    const QImage page = PdfText::PageImage(InFolder("graphs.pdf"), 1, 30);
    ASSERT_FALSE(page.isNull());
    // Scans the page's middle column from top to bottom for a pixel near the given colour.
    const auto printed = [&page](QColor colour) {
        for (int y = 0; y < page.height(); ++y) {
            if (PdfText::NearColour(page.pixel(page.width() / 2, y), colour))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(printed(QColor(0, 0, 255))) << "channel 1";
    EXPECT_FALSE(printed(QColor(255, 0, 0))) << "hidden channel 2";
    EXPECT_TRUE(printed(QColor(0, 255, 0))) << "channel 3";
}

TEST_F(PrintOutFormTest, CancelledPdfChoiceKeepsTheDialogOpen)
{
    FilePrinters printers({}, QString(), m_folder.path());
    const DataSet data = PrintTest::MinuteData(10, 1);
    Open(RecDataPrintOut::ListPrint, data);
    // No file answer is queued, so the PDF chooser is expected to end in cancel: the dialog stays
    // open, unaccepted, with OK enabled again.
    ClickPrint();
    EXPECT_NE(m_form.result(), QDialog::Accepted);
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(Control<QPushButton>("OKCommand")->isEnabled());
}

TEST_F(PrintOutFormTest, AFailedPrintIsReportedAndTheDialogStays)
{
    // FileOf maps this printer into the missing subfolder "missing", so printing fails and the
    // single message must name the printer.
    FilePrinters printers({QStringLiteral("missing/Office")}, QString(), m_folder.path());
    const DataSet data = PrintTest::MinuteData(10, 1);
    Open(RecDataPrintOut::ListPrint, data);
    ClickPrint();
    EXPECT_NE(m_form.result(), QDialog::Accepted);
    ASSERT_EQ(m_dialogs.messages.size(), 1);
    EXPECT_TRUE(m_dialogs.messages.front().contains(QStringLiteral("missing/Office")));
    EXPECT_TRUE(Control<QPushButton>("OKCommand")->isEnabled());
}

struct PdfFailureCase {
    const char* name;
    int tab;
    // false means the disk is filled instead, leaving no free space.
    bool readOnly; // else full
    const char* reason;
};

void PrintTo(const PdfFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintOutFormPdfFailure : public PrintOutFormTest, public ::testing::WithParamInterface<PdfFailureCase> {};

// A PDF file that cannot be written is no print: the dialog says why and stays, and the
// earlier file of that name is kept byte for byte, with nothing beside it.
TEST_P(PrintOutFormPdfFailure, IsToldWithTheReasonAndKeepsTheEarlierFile)
{
    const PdfFailureCase& c = GetParam();
    FilePrinters printers({}, QString(), m_folder.path());
    SmallDisk disk(64);
    // Without a mountable small disk, the test is skipped and reports the reason SmallDisk gives.
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = disk.filePath(QStringLiteral("print.pdf"));
    const QByteArray earlier = "the earlier print";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    ASSERT_TRUE(c.readOnly ? disk.MakeReadOnly() : disk.FillLeaving(0));

    const DataSet data = PrintTest::MinuteData(400, 3);
    Open(c.tab, data);
    m_dialogs.fileAnswers = {path};
    // Yes to the replace question means the write is attempted over the earlier file.
    m_dialogs.questionAnswers = {true}; // replace the earlier file
    ClickPrint();

    EXPECT_NE(m_form.result(), QDialog::Accepted);
    EXPECT_TRUE(m_form.isVisible());
    ASSERT_EQ(m_dialogs.messages.size(), 1) << m_dialogs.messages.join(u'|').toStdString();
    EXPECT_EQ(m_dialogs.messages.front(),
              QStringLiteral("The print could not be made on \"PDF file\": ") + QString::fromUtf8(c.reason));
    EXPECT_TRUE(Control<QPushButton>("OKCommand")->isEnabled());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
    // Files starting with "filler-" are left out of the listing. Anything besides print.pdf would
    // be a leftover from the failed write.
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("filler-")); });
    EXPECT_EQ(left, QStringList{QStringLiteral("print.pdf")});
}

// The last argument names each instance after its case, for example ListPrintOnAReadOnlyDisk.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrintOutFormPdfFailure,
    ::testing::Values(PdfFailureCase{"GraphPrintOnAFullDisk", RecDataPrintOut::GraphPrint, false, "No space left on device"},
                      PdfFailureCase{"ListPrintOnAFullDisk", RecDataPrintOut::ListPrint, false, "No space left on device"},
                      PdfFailureCase{"ReportOnAFullDisk", ReportPrintOut::ReportPrint, false, "No space left on device"},
                      PdfFailureCase{"ListPrintOnAReadOnlyDisk", RecDataPrintOut::ListPrint, true,
                                     "Read-only file system"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintOutFormTest, RangeChoiceServesHalfAMillionSamples)
{
    FilePrinters printers({}, QString(), m_folder.path());
    // Fills the set to DataSet::RealtimeCapacity samples, which also becomes the end box's
    // maximum.
    const DataSet data = PrintTest::MinuteData(DataSet::RealtimeCapacity, 1);
    Open(RecDataPrintOut::ListPrint, data);

    auto* end = Control<SampleSpinBox>("ListEndCombo");
    EXPECT_EQ(end->maximum(), DataSet::RealtimeCapacity);
    // Sample 499999 must show the same item text that PrintText builds for it, and the page
    // estimate then starts with "Some ".
    end->setValue(499999);
    EXPECT_EQ(end->text(), PrintText::RangeItemText(data, 499999));
    EXPECT_TRUE(Control<QLabel>("ListAllPageNumLabel")->text().startsWith(QStringLiteral("Some ")));
}

} // namespace
