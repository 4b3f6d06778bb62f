/*
 * Builds and drives the modal print dialog. BuildControls lays out the widgets once, Prepare fills
 * them for one data set and one tab kind, and Print opens the device, runs the print library or
 * the report printer, and closes the dialog on success. The printer choice is kept in a file-level
 * string shared by all instances, and the chosen device also gives the page layout that the list
 * page estimate is computed with. StartChosen and EndChosen keep the range in order, and each
 * change rebuilds the information text and the estimate. A PDF print writes through a SafeOutput,
 * which is committed only after the device is released.
 */
#include "PrintOutForm.h"

#include "ApplicationStatus.h"
#include "DataSet.h"
#include "DateTimeValue.h"
#include "LangageSet.h"
#include "LimitSettings.h"
#include "Module_Dialog.h"
#include "DialogBackend.h"
#include "PrintText.h"
#include "PrinterBackend.h"
#include "RecDataPrintOut.h"
#include "ReportPrintOut.h"
#include "SafeOutput.h"
#include "SampleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

// The print library; inside the dialog "RecDataPrintOut" names the dialog's own entry point.
namespace Printing = ::RecDataPrintOut;

// The list print proposes rows 1 to this many, or fewer when the data set has fewer samples: 40
// samples gives 1 to 40.
constexpr int PreselectedRows = 100;
// Minimum size of the information editor, counted in the average character widths and line heights
// of its font, so it scales with the font.
constexpr int InfoTextColumns = 44;
constexpr int InfoTextLines = 16;

// Not owned; it is set through SetPrinterBackend. Printers() falls back to the Qt backend while it
// is null.
PrinterBackend* g_printerBackend = nullptr;
// The printer chosen last stays the program's printer until the program ends.
QString g_chosenPrinter;

PrinterBackend& Printers()
{
    static QtPrinterBackend qtBackend;
    return g_printerBackend ? *g_printerBackend : qtBackend;
}

QString Message(int index)
{
    return LangageSet::GetMessageText(index);
}

QLabel* NewLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The visible text doubles as the accessible name.
    label->setAccessibleName(text);
    return label;
}

// Printers come and go: the list is read again each time it drops down.
class PrinterComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs synchronously just before the list opens, so the popup shows names read at that moment.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// Turns CRLF pairs into LF before the text goes into the editor; a lone CR is left as it is.
QString UnixLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

PrintOutForm::PrintOutForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PrintOutForm"));
    // CustomizeWindowHint drops the platform's default title-bar buttons, so only the title and
    // the close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();
}

PrintOutForm::~PrintOutForm() = default;

void PrintOutForm::SetPrinterBackend(PrinterBackend* backend)
{
    g_printerBackend = backend;
    // Clearing the remembered choice makes the next FillPrinters fall back to the new backend's
    // default printer, instead of keeping a name the new backend may not list.
    g_chosenPrinter.clear();
}

QString PrintOutForm::PdfEntryText()
{
    return QStringLiteral("PDF file");
}

void PrintOutForm::BuildControls()
{
    m_graphFrame = new QGroupBox(Message(Msg::GraphFrame), this);
    m_graphFrame->setObjectName(QStringLiteral("PrintFrame_1"));
    m_graphFrame->setAccessibleName(Message(Msg::GraphPrint));
    auto* graphLayout = new QVBoxLayout(m_graphFrame);
    graphLayout->addWidget(NewLabel(Message(Msg::GraphPrint), "GraohPrintLabel", m_graphFrame));

    m_listFrame = new QGroupBox(Message(Msg::ListPrint), this);
    m_listFrame->setObjectName(QStringLiteral("PrintFrame_2"));
    m_listFrame->setAccessibleName(Message(Msg::ListPrint));
    auto* listLayout = new QVBoxLayout(m_listFrame);
    QLabel* startLabel = NewLabel(Message(Msg::Start), "ListStartLabel", m_listFrame);
    m_startBox = new SampleSpinBox(m_listFrame);
    m_startBox->setObjectName(QStringLiteral("ListStartCombo"));
    m_startBox->setAccessibleName(Message(Msg::Start));
    startLabel->setBuddy(m_startBox);
    QLabel* endLabel = NewLabel(Message(Msg::End), "ListEndLabel", m_listFrame);
    m_endBox = new SampleSpinBox(m_listFrame);
    m_endBox->setObjectName(QStringLiteral("ListEndCombo"));
    m_endBox->setAccessibleName(Message(Msg::End));
    endLabel->setBuddy(m_endBox);
    m_pageEstimate = NewLabel(QString(), "ListAllPageNumLabel", m_listFrame);
    m_pageEstimate->setAccessibleName(QStringLiteral("Page estimate"));
    listLayout->addWidget(startLabel);
    listLayout->addWidget(m_startBox);
    listLayout->addWidget(endLabel);
    listLayout->addWidget(m_endBox);
    listLayout->addWidget(m_pageEstimate);
    listLayout->addStretch();

    m_reportFrame = new QGroupBox(QStringLiteral("Report"), this);
    m_reportFrame->setObjectName(QStringLiteral("PrintFrame_3"));
    m_reportFrame->setAccessibleName(QStringLiteral("Report"));
    auto* reportLayout = new QVBoxLayout(m_reportFrame);
    QLabel* reportLabel = NewLabel(QStringLiteral("One page: the data information, the figures of every channel "
                                                  "with its limits, and the graphs with the limit lines."),
                                   "ReportPrintLabel", m_reportFrame);
    reportLabel->setWordWrap(true);
    reportLayout->addWidget(reportLabel);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PrintProgressPicture"));
    m_progress->setAccessibleName(Message(Msg::Printing));
    m_progress->setRange(0, 100);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->hide();

    auto* printerFrame = new QGroupBox(Message(Msg::PrinterSelection), this);
    printerFrame->setObjectName(QStringLiteral("PrinterFrame"));
    auto* printerLayout = new QVBoxLayout(printerFrame);
    auto* printerCombo = new PrinterComboBox(printerFrame);
    // Refills before each drop-down. Through FillPrinters this also reselects an entry and derives
    // the layout again.
    printerCombo->beforePopup = [this] { FillPrinters(); };
    m_printerCombo = printerCombo;
    m_printerCombo->setObjectName(QStringLiteral("PrinterCombo"));
    m_printerCombo->setAccessibleName(Message(Msg::PrinterSelection));
    m_noPrinter = NewLabel(QStringLiteral("No printer was found. The print can be made into a PDF file."),
                           "NoPrinterLabel", printerFrame);
    m_noPrinter->setWordWrap(true);
    m_noPrinter->hide();
    printerLayout->addWidget(m_printerCombo);
    printerLayout->addWidget(m_noPrinter);

    auto* infoFrame = new QGroupBox(Message(Msg::DataInformation), this);
    infoFrame->setObjectName(QStringLiteral("InfoFrame"));
    auto* infoLayout = new QVBoxLayout(infoFrame);
    m_infoCheck = new QCheckBox(Message(Msg::InfoPrint), infoFrame);
    m_infoCheck->setObjectName(QStringLiteral("InfoCheck"));
    m_infoCheck->setAccessibleName(Message(Msg::DataInformation) + QLatin1Char(' ')
                                   + Message(Msg::InfoPrint));
    m_infoText = new QPlainTextEdit(infoFrame);
    m_infoText->setObjectName(QStringLiteral("InfoText"));
    m_infoText->setAccessibleName(Message(Msg::DataInformation));
    m_infoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_infoText->setTabChangesFocus(true);
    m_infoText->setMinimumSize(m_infoText->fontMetrics().averageCharWidth() * InfoTextColumns,
                               m_infoText->fontMetrics().lineSpacing() * InfoTextLines);
    infoLayout->addWidget(m_infoCheck);
    infoLayout->addWidget(m_infoText);

    m_okCommand = new QPushButton(Message(Msg::Print), this);
    m_okCommand->setObjectName(QStringLiteral("OKCommand"));
    m_okCommand->setAccessibleName(Message(Msg::Print));
    m_okCommand->setDefault(true);
    m_cancelCommand = new QPushButton(Message(Msg::Cancel), this);
    m_cancelCommand->setObjectName(QStringLiteral("CancelCommand"));
    m_cancelCommand->setAccessibleName(Message(Msg::Cancel));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okCommand);
    buttons->addWidget(m_cancelCommand);
    auto* left = new QVBoxLayout;
    left->addWidget(m_graphFrame);
    left->addWidget(m_listFrame);
    left->addWidget(m_reportFrame);
    left->addStretch();
    left->addWidget(m_progress);
    left->addWidget(printerFrame);
    left->addLayout(buttons);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addWidget(infoFrame, 0, 1);
    // Only the information column grows when the dialog is widened.
    grid->setColumnStretch(1, 1);

    setTabOrder(m_startBox, m_endBox);
    setTabOrder(m_endBox, m_printerCombo);
    // The information beside them is filled in before the print is started, so the
    // buttons come last.
    setTabOrder(m_printerCombo, m_infoCheck);
    setTabOrder(m_infoCheck, m_infoText);
    setTabOrder(m_infoText, m_okCommand);
    setTabOrder(m_okCommand, m_cancelCommand);

    // The range rule moves the other box, so it waits until an edit is finished (Enter, focus
    // out, the arrow keys): a number half typed is no value to move the other one to.
    m_startBox->setKeyboardTracking(false);
    m_endBox->setKeyboardTracking(false);
    connect(m_startBox, &QSpinBox::valueChanged, this, &PrintOutForm::StartChosen);
    connect(m_endBox, &QSpinBox::valueChanged, this, &PrintOutForm::EndChosen);
    connect(m_printerCombo, &QComboBox::activated, this, &PrintOutForm::PrinterChosen);
    // Whether the information block is printed is part of the list job, so toggling the box
    // recounts the pages.
    connect(m_infoCheck, &QCheckBox::toggled, this, [this](bool checked) {
        m_infoText->setEnabled(checked);
        RefreshPageEstimate();
    });
    // The information text goes into the list job, so every edit recounts the pages.
    connect(m_infoText, &QPlainTextEdit::textChanged, this, &PrintOutForm::RefreshPageEstimate);
    connect(m_okCommand, &QPushButton::clicked, this, &PrintOutForm::Print);
    connect(m_cancelCommand, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintOutForm::RecDataPrintOut(QWidget* owner, const QString& print_out_form_caption, int tab_num,
                                   const QString& data_info, const std::vector<QImage>& graph_image,
                                   const DataSet& data, const DateView* dates)
{
    // Stack-owned: exec returns only once the dialog has closed, and the form is destroyed on
    // return, so the data and date pointers it holds are not used after this call.
    PrintOutForm form(owner);
    form.Prepare(print_out_form_caption, tab_num, data_info, graph_image, data, dates);
    form.exec();
}

void PrintOutForm::Prepare(const QString& print_out_form_caption, int tab_num, const QString& data_info,
                           const std::vector<QImage>& graph_image, const DataSet& data, const DateView* dates)
{
    // Any tab number other than list or report falls back to graph print; an unknown 7, for
    // example, prints graphs.
    m_tab = tab_num == Printing::ListPrint || tab_num == ReportPrintOut::ReportPrint ? tab_num : Printing::GraphPrint;
    // The report tab ignores data_info and builds its own information text from the data set and
    // the caption.
    m_dataInfo = m_tab == ReportPrintOut::ReportPrint ? ReportPrintOut::InfoText(data, print_out_form_caption) : data_info;
    m_caption = print_out_form_caption;
    m_graphImage = graph_image;
    m_data = &data;
    m_dates = dates;
    m_progress->hide();
    setWindowTitle(Message(Msg::Print) + QStringLiteral("   (") + print_out_form_caption + QLatin1Char(')'));

    // FillPrinters also runs PrinterChosen, so m_layout is set before the estimate below needs it.
    FillPrinters();
    m_infoCheck->setChecked(true);
    m_infoText->setEnabled(true);

    const bool list = m_tab == Printing::ListPrint;
    m_graphFrame->setVisible(m_tab == Printing::GraphPrint);
    m_graphFrame->setEnabled(m_tab == Printing::GraphPrint);
    m_listFrame->setVisible(list);
    m_listFrame->setEnabled(list);
    m_reportFrame->setVisible(m_tab == ReportPrintOut::ReportPrint);
    if (list) {
        // The blockers keep StartChosen and EndChosen from running while the pair is being set, so
        // the range rule never acts on half-set values; RefreshInfoText below does their work
        // once.
        const QSignalBlocker blockStart(m_startBox);
        const QSignalBlocker blockEnd(m_endBox);
        m_startBox->SetDataSet(m_data);
        m_endBox->SetDataSet(m_data);
        m_startBox->setValue(1);
        m_endBox->setValue(std::min(m_data->sample_count, PreselectedRows));
    }
    RefreshInfoText();
}

void PrintOutForm::FillPrinters()
{
    const QStringList printers = Printers().PrinterNames();
    m_printerCombo->clear();
    m_printerCombo->addItems(printers);
    m_printerCombo->addItem(PdfEntryText());
    m_noPrinter->setVisible(printers.isEmpty());

    // Keeps the previous choice while it is still listed or is the PDF entry. Otherwise it takes
    // the system default if that is listed, else the first printer, else the PDF entry when no
    // printer exists.
    QString chosen = g_chosenPrinter;
    if (!printers.contains(chosen) && chosen != PdfEntryText())
        chosen = printers.contains(Printers().DefaultPrinterName()) ? Printers().DefaultPrinterName()
                                                                   : printers.value(0, PdfEntryText());
    m_printerCombo->setCurrentText(chosen);
    // Called directly because activated, the signal connected to PrinterChosen, is not emitted
    // when the selection is set from code.
    PrinterChosen();
}

void PrintOutForm::PrinterChosen()
{
    // Stored in the shared string at once, so a later dialog in the same run offers this entry
    // even when this print is cancelled.
    g_chosenPrinter = m_printerCombo->currentText();
    // A device is opened only to read its page layout. The temporary is released at the end of the
    // statement, after PrintLayout::For has read it.
    if (g_chosenPrinter == PdfEntryText())
        m_layout = PrintLayout::For(*Printing::NewPdfWriter(QString(), QString()));
    else
        m_layout = PrintLayout::For(*Printers().OpenPrinter(g_chosenPrinter));
    RefreshPageEstimate();
}

void PrintOutForm::StartChosen()
{
    // A start beyond the end pulls the end up to it: start 150 with end 100 sets end to 150. The
    // blocker keeps EndChosen from running in turn.
    if (m_startBox->value() > m_endBox->value()) {
        const QSignalBlocker block(m_endBox);
        m_endBox->setValue(m_startBox->value());
    }
    RefreshInfoText();
}

void PrintOutForm::EndChosen()
{
    // An end below the start pulls the start down to it: end 20 with start 50 sets start to 20.
    if (m_endBox->value() < m_startBox->value()) {
        const QSignalBlocker block(m_startBox);
        m_startBox->setValue(m_endBox->value());
    }
    RefreshInfoText();
}

void PrintOutForm::RefreshInfoText()
{
    QString text = m_dataInfo;
    // Only the list print adds the chosen range to the information; the other tabs show the
    // prepared text unchanged.
    if (m_tab == Printing::ListPrint)
        text = PrintText::RangeInfo(m_dataInfo, *m_data, m_startBox->value(), m_endBox->value());
    m_infoText->setPlainText(UnixLines(text));
    RefreshPageEstimate();
}

void PrintOutForm::RefreshPageEstimate()
{
    // Also returns before Prepare, while m_data is still null. On the other tabs the estimate
    // label is left as it was.
    if (m_tab != Printing::ListPrint || !m_data)
        return;
    Printing::PrintJob job;
    job.kind = Printing::ListPrint;
    job.print_info = m_infoCheck->isChecked();
    // Counts the text as it stands in the editor, edits included, not the prepared text.
    job.info_text = m_infoText->toPlainText();
    job.data = m_data;
    job.first = m_startBox->value();
    job.last = m_endBox->value();
    m_pageEstimate->setText(PrintText::PageEstimateText(Printing::ListPageCount(m_layout, job)));
    m_pageEstimate->setAccessibleName(m_pageEstimate->text());
}

std::unique_ptr<QPagedPaintDevice> PrintOutForm::OpenDevice(std::unique_ptr<SafeOutput>& file)
{
    // A printer needs no file; its job goes out when the returned device is released in Finished.
    if (m_printerCombo->currentText() != PdfEntryText())
        return Printers().OpenPrinter(m_printerCombo->currentText());
    const QString path = Module_Dialog::PdfFileSelect(this, m_data ? m_data->default_file_name : QString());
    if (path.isEmpty())
        return nullptr;
    // The output is opened before any writer exists, so a place that cannot be written to is
    // reported before a page is drawn.
    auto output = std::make_unique<SafeOutput>(path);
    if (!output->open()) {
        TellNotPrinted(output->reason());
        return nullptr;
    }
    std::unique_ptr<QPagedPaintDevice> device = Printing::NewPdfWriter(*output, windowTitle());
    // The file reaches the caller only once the writer is made. Finished releases the device
    // before committing the file.
    file = std::move(output);
    return device;
}

bool PrintOutForm::Finished(bool printed, std::unique_ptr<QPagedPaintDevice> device, SafeOutput* file)
{
    // Released first, so the printer sends its job and the PDF writer ends its output before the
    // file is committed.
    device.reset();
    // Success needs a good print and, for a PDF, a good commit. A printer print has no file, so
    // only printed counts there.
    if (printed && (!file || file->commit()))
        return true;
    // With no file there is no reason text, so the message ends with a full stop instead of a
    // colon and a reason.
    TellNotPrinted(file ? file->reason() : QString());
    return false;
}

void PrintOutForm::TellNotPrinted(const QString& reason)
{
    QString text = QStringLiteral("The print could not be made on \"%1\"").arg(m_printerCombo->currentText());
    text += reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason;
    Module_Dialog::Backend().MessageOk(this, text, ApplicationStatus::GetAppTitle());
}

void PrintOutForm::SetPrinting(bool printing)
{
    // Disables every direct child while printing. Afterwards the graph and list frames are
    // re-enabled only for the current tab, as in Prepare.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(!printing);
    if (!printing) {
        m_graphFrame->setEnabled(m_tab == Printing::GraphPrint);
        m_listFrame->setEnabled(m_tab == Printing::ListPrint);
    }
    // The progress bar is a direct child too, so the loop disabled it; it is enabled again here
    // and shown only while printing.
    m_progress->setEnabled(true);
    m_progress->setVisible(printing);
}

void PrintOutForm::Print()
{
    // There is nothing to print before Prepare has run.
    if (!m_data)
        return;
    // A number still being typed is taken as typed.
    m_startBox->interpretText();
    m_endBox->interpretText();
    std::unique_ptr<SafeOutput> file;
    std::unique_ptr<QPagedPaintDevice> device = OpenDevice(file);
    // Null means the PDF choice was cancelled or the file could not be opened, which OpenDevice
    // has already reported; the dialog stays open.
    if (!device)
        return;

    // The report takes its own job and printer but the same closing rule: the dialog is accepted
    // only when printed and, for a PDF, committed.
    if (m_tab == ReportPrintOut::ReportPrint) {
        const bool reported = PrintReport(*device);
        if (Finished(reported, std::move(device), file.get()))
            accept();
        return;
    }

    Printing::PrintJob job;
    job.kind = m_tab;
    job.print_info = m_infoCheck->isChecked();
    job.info_text = m_infoText->toPlainText();
    job.graph_image = m_graphImage;
    job.dates = m_dates;
    job.data = m_data;
    job.first = m_startBox->value();
    job.last = m_endBox->value();
    // The footer carries a name built from the data set and the caption, and the time the print
    // starts.
    job.footer = {PrintText::FooterName(*m_data, m_caption), DateTimeValue::FromQDateTime(QDateTime::currentDateTime())};

    SetPrinting(true);
    const auto progress = [this](int percent) {
        m_progress->setValue(percent);
        m_progress->setFormat(PrintText::ProgressText(percent));
        // Lets paint events through so the bar redraws during a long print, while user input is
        // held back until the print returns.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const bool printed = Printing::Print(*device, job, progress).ok;
    SetPrinting(false);
    // A failed print leaves the dialog open after the message, so another printer or file can be
    // chosen.
    if (Finished(printed, std::move(device), file.get()))
        accept();
}

bool PrintOutForm::PrintReport(QPagedPaintDevice& device)
{
    ReportPrintOut::ReportJob job;
    job.data = m_data;
    // An unchecked box sends an empty information text, whereas the graph and list jobs pass the
    // checkbox state as a flag.
    job.info_text = m_infoCheck->isChecked() ? m_infoText->toPlainText() : QString();
    const QString source = m_data->hard_stat[StatusSlot::SourceFile].toText();
    // Falls back to the data set's default file name when no source file is recorded in its
    // status.
    job.file_name = source.isEmpty() ? m_data->default_file_name : source;
    job.print_date = DateTimeValue::FromQDateTime(QDateTime::currentDateTime());
    job.activation_energy = LimitSettings::ActivationEnergy();
    // One flag per graph image, in the same order; a null image marks that graph as not displayed.
    for (const QImage& image : m_graphImage)
        job.displayed.push_back(!image.isNull());
    SetPrinting(true);
    // The report prints without a progress callback, so the bar stays at whatever value it holds.
    const bool printed = ReportPrintOut::Print(device, job).ok;
    SetPrinting(false);
    return printed;
}
