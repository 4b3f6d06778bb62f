/*
 * A spin box over sample numbers 1 to the data set's sample count that shows each number through
 * PrintText::RangeItemText but reads back only the leading digits of what is typed.
 */
#include "SampleSpinBox.h"

#include "DataSet.h"
#include "NumberFormat.h"
#include "PrintText.h"

#include <limits>

namespace {

// The sample number at the start of a text, if the text starts with one.
std::optional<int> LeadingSampleNumber(const QString& text)
{
    const auto number =
        NumberFormat::LeadingNumber(text.trimmed(), LeadingNumber::Form::Digits, LeadingNumber::Blanks::None);
    // A number too large for an int counts as no number.
    if (!number || number->value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number->value);
}

} // namespace

SampleSpinBox::SampleSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(1, 1);
}

void SampleSpinBox::SetDataSet(const DataSet* data)
{
    m_data = data;
    // Without a data set, or with no samples, the range stays 1 to 1.
    setRange(1, m_data ? std::max(1, m_data->sample_count) : 1);
    updateGeometry();
}

QString SampleSpinBox::textFromValue(int value) const
{
    return m_data ? PrintText::RangeItemText(*m_data, value) : QString::number(value);
}

int SampleSpinBox::valueFromText(const QString& text) const
{
    // Text without a leading number keeps the current value.
    return LeadingSampleNumber(text).value_or(value());
}

QValidator::State SampleSpinBox::validate(QString& input, int&) const
{
    const std::optional<int> number = LeadingSampleNumber(input);
    if (!number)
        return QValidator::Intermediate;
    // Out-of-range or non-numeric text is Intermediate, never Invalid, so typing can go on; with
    // 500 samples "12 - …" is Acceptable and "0" is not.
    return *number >= minimum() && *number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}
