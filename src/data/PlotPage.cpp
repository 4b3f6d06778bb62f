/*
 * Stacks the graphs of the chosen channels into one page image. GraphTop divides the page height
 * among the graphs, and TooSmall checks the shortest slot against DataGraph's size test. Render
 * draws each channel with GraphDraw, copies its graph_image onto the page and then drops it.
 * DefaultChannels picks the channels a page starts with.
 */
#include "PlotPage.h"

#include "DataFormSupport.h"
#include "GraphDraw.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace PlotPage {
namespace {

// Row where graph `index` of `count` starts on a page `height` high.
int GraphTop(int height, int index, int count)
{
    // Multiplies in 64 bits so that height times index cannot overflow; rounding down spreads the
    // remainder, e.g. height 601 over 3 graphs gives tops 0, 200, 400 and heights 200, 200, 201.
    return static_cast<int>(static_cast<long long>(height) * index / count);
}

} // namespace

std::vector<int> DefaultChannels(const DataSet& data)
{
    std::vector<int> channels;
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        const int kind = static_cast<int>(data.channels[i].view.kind);
        if (kind != DataFormSupport::KindDewPointC && kind != DataFormSupport::KindDewPointF)
            channels.push_back(static_cast<int>(i));
    }
    if (channels.empty()) {
        for (std::size_t i = 0; i < data.channels.size(); ++i)
            channels.push_back(static_cast<int>(i));
    }
    return channels;
}

std::optional<QSize> TooSmall(QSize size, int count)
{
    // The first slot is floor(height / count) rows, the smallest of all slots, so if it passes the
    // test every slot does.
    const int smallestHeight = count > 0 ? GraphTop(size.height(), 1, count) : size.height();
    if (count > 0 && !DataGraph::PictureTooSmall(QSizeF(size.width(), smallestHeight)))
        return std::nullopt;
    QSize needed(1, 1);
    // Grows each side by one until the test passes, holding the other side at 1000; the needed
    // height is then given to every graph.
    while (DataGraph::PictureTooSmall(QSizeF(needed.width(), 1000)))
        needed.rwidth() += 1;
    while (DataGraph::PictureTooSmall(QSizeF(1000, needed.height())))
        needed.rheight() += 1;
    return QSize(needed.width(), needed.height() * std::max(count, 1));
}

QImage Render(DataSet& data, DateView& dates, const std::vector<int>& channels, QSize size)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(DataGraph::BackgroundColour);
    QPainter painter(&page);
    const int count = static_cast<int>(channels.size());
    for (int i = 0; i < count; ++i) {
        const int top = GraphTop(size.height(), i, count);
        const int height = GraphTop(size.height(), i + 1, count) - top;
        const int channel = channels[static_cast<std::size_t>(i)];
        DataGraph::GraphDraw(data, dates, channel, QSize(size.width(), height));
        // Once on the page a graph's own picture is not needed: besides the page there is
        // never more than one, however many graphs it holds.
        QImage& picture = data.channels[static_cast<std::size_t>(channel)].view.graph_image;
        painter.drawImage(0, top, picture);
        picture = QImage();
    }
    return page;
}

} // namespace PlotPage
