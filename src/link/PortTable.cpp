#include "PortTable.h"

#include <QHash>

namespace PortTable {
namespace {

QHash<int, QString>& table()
{
    static QHash<int, QString> paths;
    return paths;
}

} // namespace

void Register(int number, const QString& devicePath)
{
    table().insert(number, devicePath);
}

void Unregister(int number)
{
    table().remove(number);
}

void Clear()
{
    table().clear();
}

QString DevicePath(int number)
{
    return table().value(number);
}

} // namespace PortTable
