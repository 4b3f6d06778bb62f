#pragma once

#include "DataFormSupport.h"

#include <QString>
#include <QStringList>

// What a data set's producer changed or left out while it took the data, said in words: the
// data window's information and the command-line tool show these with the data.
namespace DataNotices {

QString IncompleteLine(qint64 line);

// `where` names the positions DateSeriesMoves counted in: "line" for a file, "sample" else.
QStringList StampMoves(const DataFormSupport::DateSeriesMoves& moves, const QString& where);

} // namespace DataNotices
