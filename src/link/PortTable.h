#pragma once

#include <QHash>
#include <QString>

// The protocol speaks of port numbers 1..16; this table maps a number to a serial device.
// Only the adapter backends register numbers, for the devices they know to be loggers. An
// unregistered number names no device (an empty path), so nothing is opened for it: a
// guessed /dev/ttyUSBn may be any gadget, and opening it raises DTR. One table belongs to
// the adapters of the machine (their backend); every engine opening a port reads it.
class PortTable {
public:
    void Register(int number, const QString& devicePath);
    void Unregister(int number);
    void Clear();
    QString DevicePath(int number) const;

private:
    QHash<int, QString> m_paths;
};
