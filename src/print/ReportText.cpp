#include "ReportText.h"

#include "DateTimeValue.h"
#include "LangageSet.h"
#include "NumberFormat.h"

#include <cmath>
#include <functional>

namespace ReportText {
namespace {

constexpr char16_t StampPattern[] = u"yyyy/mm/dd hh:nn:ss";
constexpr char16_t ValuePattern[] = u"0.00";
const QString Missing = QStringLiteral("-");

using Figures = RangeFigures::Figures;
using Excursion = RangeFigures::Excursion;

Row MakeRow(const QString& label, const std::vector<Figures>& figures,
            const std::function<QString(const Figures&)>& cell, bool heading = false)
{
    Row row{label, {}, heading};
    for (const Figures& f : figures)
        row.cells << (f.samples > 0 ? cell(f) : Missing);
    return row;
}

void AddExcursionRows(std::vector<Row>& rows, const QString& side, const std::vector<Figures>& figures,
                      std::optional<Excursion> Figures::*member)
{
    const auto with = [member](const std::function<QString(const Excursion&)>& text) {
        return [member, text](const Figures& f) { return (f.*member) ? text(*(f.*member)) : Missing; };
    };
    rows.push_back(MakeRow(side + QStringLiteral(": events"), figures,
                           with([](const Excursion& e) { return QString::number(e.events); }), true));
    rows.push_back(MakeRow(QStringLiteral("  samples"), figures,
                           with([](const Excursion& e) { return QString::number(e.samples); })));
    rows.push_back(MakeRow(QStringLiteral("  time"), figures,
                           with([](const Excursion& e) { return Duration(e.duration_s); })));
    rows.push_back(MakeRow(QStringLiteral("  longest event"), figures,
                           with([](const Excursion& e) { return Duration(e.longest_s); })));
    rows.push_back(MakeRow(QStringLiteral("  first began"), figures,
                           with([](const Excursion& e) { return e.first ? Stamp(*e.first) : Missing; })));
}

} // namespace

QString Stamp(double value)
{
    return DateTimeValue::Format(value, StampPattern);
}

QString Value(double value)
{
    return NumberFormat::Pattern(value, ValuePattern);
}

QString Duration(double seconds)
{
    const auto total = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString ChannelTitle(int kind)
{
    return LangageSet::GetColumnTitle(kind);
}

QString LimitsText(const ChannelLimits& limits)
{
    if (limits.IsEmpty())
        return QStringLiteral("none");
    return (limits.low ? Value(*limits.low) + QLatin1Char(' ') : QString()) + QStringLiteral("..")
           + (limits.high ? QLatin1Char(' ') + Value(*limits.high) : QString());
}

std::vector<Row> FigureRows(const std::vector<Figures>& figures, double activationEnergy)
{
    std::vector<Row> rows;
    rows.push_back(MakeRow(QStringLiteral("Samples"), figures, [](const Figures& f) { return QString::number(f.samples); }));
    rows.push_back(MakeRow(QStringLiteral("Minimum"), figures, [](const Figures& f) { return Value(f.min); }, true));
    rows.push_back(MakeRow(QStringLiteral("  at"), figures, [](const Figures& f) { return Stamp(f.min_time); }));
    rows.push_back(MakeRow(QStringLiteral("Maximum"), figures, [](const Figures& f) { return Value(f.max); }, true));
    rows.push_back(MakeRow(QStringLiteral("  at"), figures, [](const Figures& f) { return Stamp(f.max_time); }));
    rows.push_back(MakeRow(QStringLiteral("Average"), figures, [](const Figures& f) { return Value(f.average); }, true));
    rows.push_back(MakeRow(QStringLiteral("MKT (%1 kJ/mol)").arg(NumberFormat::General(activationEnergy)), figures,
                           [](const Figures& f) { return f.mkt ? Value(*f.mkt) : Missing; }));
    rows.push_back(MakeRow(QStringLiteral("Low limit"), figures,
                           [](const Figures& f) { return f.limits.low ? Value(*f.limits.low) : Missing; }, true));
    rows.push_back(MakeRow(QStringLiteral("High limit"), figures,
                           [](const Figures& f) { return f.limits.high ? Value(*f.limits.high) : Missing; }));
    AddExcursionRows(rows, QStringLiteral("Above"), figures, &Figures::above);
    AddExcursionRows(rows, QStringLiteral("Below"), figures, &Figures::below);
    return rows;
}

} // namespace ReportText
