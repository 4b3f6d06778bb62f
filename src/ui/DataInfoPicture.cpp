/*
 * Draws a data window's information panel. It shows a bold 12-point title centred about a fixed x,
 * then seven label and value rows, then any notices under a single "Note" label. Labels are
 * right-aligned to one x and values left-aligned to another. Positions are fixed in twips and
 * converted to this widget's pixels. minimumSizeHint uses the same constants and fonts as
 * paintEvent, so the hint matches what is drawn. SetInfo stores the texts, builds an accessible
 * description of every line, and asks for a new layout and a repaint.
 */
#include "DataInfoPicture.h"

#include "LangageSet.h"
#include "Twips.h"

#include <QPainter>

namespace {

constexpr int ItemCount = 7;
constexpr double TitleTop = 100;
constexpr double TitleCentre = 2000;
constexpr double LabelRight = 1900;
constexpr double ValueLeft = 2100;
constexpr double ExtraSpace = 100;
constexpr double PanelWidth = 5400;

// Items 0, 1 and 5 get ExtraSpace above them, which splits the rows into groups.
bool SpaceBefore(int item)
{
    return item == 0 || item == 1 || item == 5;
}

QFont PanelFont(const QFont& base, int points, bool bold)
{
    QFont font = base;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QString NoticeLabel()
{
    return QStringLiteral("Note");
}

} // namespace

DataInfoPicture::DataInfoPicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DataInfoPicture"));
    setAccessibleName(QStringLiteral("Data information"));
}

void DataInfoPicture::SetInfo(const QString& title, const QStringList& items, const QStringList& notices)
{
    m_title = title;
    m_items = items;
    m_notices = notices;
    QStringList lines{title};
    // value(i) gives an empty text for a missing item, so all seven labels are always listed.
    for (int i = 0; i < ItemCount; ++i)
        lines << LangageSet::GetInfoTitle(i) + QStringLiteral(": ") + items.value(i);
    for (const QString& notice : notices)
        lines << NoticeLabel() + QStringLiteral(": ") + notice;
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    // The size hint depends on the texts, so the layout must be told of the change.
    updateGeometry();
    update();
}

QSize DataInfoPicture::sizeHint() const
{
    return minimumSizeHint();
}

QSize DataInfoPicture::minimumSizeHint() const
{
    const QFontMetrics title(PanelFont(font(), 12, true));
    const QFontMetrics text(PanelFont(font(), 10, false));
    int valueWidth = 0;
    for (const QString& item : m_items + m_notices)
        valueWidth = std::max(valueWidth, text.horizontalAdvance(item));
    const double noticeSpace = m_notices.isEmpty() ? 0.0 : ExtraSpace;
    // The height is TitleTop plus three ExtraSpaces (before items 0, 1 and 5), plus one more when
    // there are notices, plus the title height, one line per item and notice, and a final descent.
    const int height = Twips::ToPixelsY(TitleTop + 3 * ExtraSpace + noticeSpace, *this) + title.height()
                       + static_cast<int>(ItemCount + m_notices.size()) * text.lineSpacing() + text.descent();
    // A long title (a file's name, a recovered recording) is centred where it fits.
    const int titleWidth = title.horizontalAdvance(m_title);
    // The title's left edge is clamped at 0. For example, a centre of 200 px and a title 500 px
    // wide give a left of max(0, -50) = 0 and a right of 500.
    const int titleRight = std::max(0, Twips::ToPixelsX(TitleCentre, *this) - titleWidth / 2) + titleWidth;
    // The width is the widest of: the values after ValueLeft plus one character, half the panel
    // width, and the title's right edge plus one character.
    const int width = std::max({Twips::ToPixelsX(ValueLeft, *this) + valueWidth + text.averageCharWidth(),
                                Twips::ToPixelsX(PanelWidth / 2, *this), titleRight + text.averageCharWidth()});
    return {width, height};
}

void DataInfoPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFont titleFont = PanelFont(font(), 12, true);
    const QFont textFont = PanelFont(font(), 10, false);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics textMetrics(textFont);

    painter.setFont(titleFont);
    const int titleLeft = std::max(0, Twips::ToPixelsX(TitleCentre, *this) - titleMetrics.horizontalAdvance(m_title) / 2);
    int y = Twips::ToPixelsY(TitleTop, *this) + titleMetrics.ascent();
    painter.drawText(titleLeft, y, m_title);
    // y now sits at the bottom of the title, which is its baseline plus its descent.
    y += titleMetrics.descent();

    painter.setFont(textFont);
    const int labelRight = Twips::ToPixelsX(LabelRight, *this);
    const int valueLeft = Twips::ToPixelsX(ValueLeft, *this);
    for (int i = 0; i < ItemCount; ++i) {
        if (SpaceBefore(i))
            y += Twips::ToPixelsY(ExtraSpace, *this);
        const QString label = LangageSet::GetInfoTitle(i);
        painter.drawText(labelRight - textMetrics.horizontalAdvance(label), y + textMetrics.ascent(), label);
        painter.drawText(valueLeft, y + textMetrics.ascent(), m_items.value(i));
        y += textMetrics.lineSpacing();
    }
    if (m_notices.isEmpty())
        return;
    // The "Note" label is drawn once, beside the first notice.
    y += Twips::ToPixelsY(ExtraSpace, *this);
    const QString label = NoticeLabel();
    painter.drawText(labelRight - textMetrics.horizontalAdvance(label), y + textMetrics.ascent(), label);
    for (const QString& notice : m_notices) {
        painter.drawText(valueLeft, y + textMetrics.ascent(), notice);
        y += textMetrics.lineSpacing();
    }
}
