#pragma once

#include "DataSet.h"
#include "DateView.h"

#include <QImage>
#include <QSize>
#include <optional>
#include <vector>

// The graph page of a data set as one picture: the chosen channels' graphs stacked, each
// as wide as the page and all sharing one time view.
namespace PlotPage {

// The channels a data window shows at first: all but the dew point (all of them when the
// file holds nothing else).
std::vector<int> DefaultChannels(const DataSet& data);

// Whether `count` graphs fit into a page of `size`; when not, the smallest page that does.
std::optional<QSize> TooSmall(QSize size, int count);

// Draws the channels (0-based, in the order given) over `dates`. The channels keep no
// picture of their own afterwards.
QImage Render(DataSet& data, DateView& dates, const std::vector<int>& channels, QSize size);

} // namespace PlotPage
