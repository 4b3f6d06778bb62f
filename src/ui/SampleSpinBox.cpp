#include "SampleSpinBox.h"

#include "DataSet.h"
#include "PrintText.h"

namespace {

// The sample number at the start of a text, if the text starts with one.
std::optional<int> LeadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed[digits].isDigit())
        ++digits;
    bool ok = false;
    const int number = trimmed.left(digits).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

SampleSpinBox::SampleSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(1, 1);
}

void SampleSpinBox::SetDataSet(const DataSet* data)
{
    m_data = data;
    setRange(1, m_data ? std::max(1, m_data->sample_count) : 1);
    updateGeometry();
}

QString SampleSpinBox::textFromValue(int value) const
{
    return m_data ? PrintText::RangeItemText(*m_data, value) : QString::number(value);
}

int SampleSpinBox::valueFromText(const QString& text) const
{
    return LeadingNumber(text).value_or(value());
}

QValidator::State SampleSpinBox::validate(QString& input, int&) const
{
    const std::optional<int> number = LeadingNumber(input);
    if (!number)
        return QValidator::Intermediate;
    return *number >= minimum() && *number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}
