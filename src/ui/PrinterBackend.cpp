/*
 * Answers the printer queries from Qt's system printer list, and opens a named printer as a
 * high-resolution QPrinter that the caller owns.
 */
#include "PrinterBackend.h"

#include <QPrinter>
#include <QPrinterInfo>

QStringList QtPrinterBackend::PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterBackend::DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<QPagedPaintDevice> QtPrinterBackend::OpenPrinter(const QString& name)
{
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}
