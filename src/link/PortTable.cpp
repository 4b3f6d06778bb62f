/*
 * Registering a number again replaces its path; an unknown number reads back as an empty path.
 */
#include "PortTable.h"

void PortTable::Register(int number, const QString& devicePath)
{
    m_paths.insert(number, devicePath);
}

void PortTable::Unregister(int number)
{
    m_paths.remove(number);
}

void PortTable::Clear()
{
    m_paths.clear();
}

QString PortTable::DevicePath(int number) const
{
    return m_paths.value(number);
}
