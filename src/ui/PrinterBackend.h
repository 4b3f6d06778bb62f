#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;

// The system's printers. The program asks Qt's printer list; tests put their own in its
// place, whose printers may print into files.
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    virtual QStringList PrinterNames() = 0;
    virtual QString DefaultPrinterName() = 0;
    // A device that prints on the named printer; the job is sent when the device goes.
    virtual std::unique_ptr<QPagedPaintDevice> OpenPrinter(const QString& name) = 0;
};

class QtPrinterBackend : public PrinterBackend {
public:
    QStringList PrinterNames() override;
    QString DefaultPrinterName() override;
    std::unique_ptr<QPagedPaintDevice> OpenPrinter(const QString& name) override;
};
