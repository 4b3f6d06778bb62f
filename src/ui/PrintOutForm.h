#pragma once

#include "PrintLayout.h"

#include <QDialog>
#include <QImage>
#include <vector>

class DataSet;
struct DateView;
class PrinterBackend;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPagedPaintDevice;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SafeOutput;
class SampleSpinBox;

// The print dialog of a data window: graph print or list print of a chosen range, the
// editable information block, the printer (or a PDF file) and the progress while printing.
class PrintOutForm : public QDialog {
    Q_OBJECT

public:
    explicit PrintOutForm(QWidget* owner = nullptr);
    ~PrintOutForm() override;

    // Prepares the dialog and shows it modally; returns when it closes. The data set must
    // live until then.
    static void RecDataPrintOut(QWidget* owner, const QString& print_out_form_caption, int tab_num,
                                const QString& data_info, const std::vector<QImage>& graph_image,
                                const DataSet& data, const DateView* dates = nullptr);

    // Fills the dialog for one print without showing it.
    void Prepare(const QString& print_out_form_caption, int tab_num, const QString& data_info,
                 const std::vector<QImage>& graph_image, const DataSet& data, const DateView* dates = nullptr);

    // The printers offered; nullptr puts the system's printers back. Either way the
    // printer chosen before is forgotten.
    static void SetPrinterBackend(PrinterBackend* backend);
    // The entry of the printer list that prints into a PDF file.
    static QString PdfEntryText();

private:
    void BuildControls();
    void FillPrinters();
    void PrinterChosen();
    void StartChosen();
    void EndChosen();
    void RefreshInfoText();
    void RefreshPageEstimate();
    void Print();
    // The device of the chosen entry; for the PDF file entry `file` gets the file it writes
    // into. Null when the user cancelled the file choice or the file cannot be made there.
    std::unique_ptr<QPagedPaintDevice> OpenDevice(std::unique_ptr<SafeOutput>& file);
    // Lets the device go (a printer sends its job then) and puts the PDF file in place; a
    // print that failed is told with the system's reason.
    bool Finished(bool printed, std::unique_ptr<QPagedPaintDevice> device, SafeOutput* file);
    void TellNotPrinted(const QString& reason);
    void SetPrinting(bool printing);
    bool PrintReport(QPagedPaintDevice& device);

    int m_tab = 1;
    QString m_caption;
    QString m_dataInfo;
    std::vector<QImage> m_graphImage;
    const DataSet* m_data = nullptr;
    // The time view the graphs are drawn in; without it the graph pictures are printed.
    const DateView* m_dates = nullptr;
    PrintLayout m_layout;

    QGroupBox* m_graphFrame = nullptr;
    QGroupBox* m_listFrame = nullptr;
    QGroupBox* m_reportFrame = nullptr;
    SampleSpinBox* m_startBox = nullptr;
    SampleSpinBox* m_endBox = nullptr;
    QLabel* m_pageEstimate = nullptr;
    QProgressBar* m_progress = nullptr;
    QComboBox* m_printerCombo = nullptr;
    QLabel* m_noPrinter = nullptr;
    QCheckBox* m_infoCheck = nullptr;
    QPlainTextEdit* m_infoText = nullptr;
    QPushButton* m_okCommand = nullptr;
    QPushButton* m_cancelCommand = nullptr;
};
