#include "DataNotices.h"

namespace DataNotices {
namespace {

QString Samples(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 sample was") : QStringLiteral("%1 samples were").arg(count);
}

} // namespace

QString IncompleteLine(qint64 line)
{
    return QStringLiteral("line %1 is incomplete and was left out").arg(line);
}

QStringList StampMoves(const DataFormSupport::DateSeriesMoves& moves, const QString& where)
{
    QStringList notices;
    if (moves.raised > 0) {
        notices << QStringLiteral("time goes back at %1 %2: %3 moved up to keep the time in order")
                       .arg(where, QString::number(moves.firstRaised), Samples(moves.raised));
    }
    if (moves.clamped > 0) {
        notices << QStringLiteral("a time before 1899/12/30 or after 2100/01/01 at %1 %2: %3 moved to that limit")
                       .arg(where, QString::number(moves.firstClamped), Samples(moves.clamped));
    }
    return notices;
}

} // namespace DataNotices
