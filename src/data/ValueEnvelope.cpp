/*
 * Builds and queries levels of min/max blocks over values the caller keeps. Build() sizes the
 * levels and hands the values to Append(), which counts NaNs and a running sum value by value,
 * closes each complete block of Fanout values and passes it to AddBlock(), which carries full
 * groups up level by level. A query splits its range with CoverOf() into whole items in position
 * order; Find() combines them and descends from the first item holding each extreme, while
 * FindLast() reads each block's latest places. Every call must get the same values the envelope
 * was built from.
 */
#include "ValueEnvelope.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Strict comparisons, so values that are not numbers never take part.
void Take(ValueEnvelope::Extremes& into, const ValueEnvelope::Extremes& item)
{
    if (item.min < into.min)
        into.min = item.min;
    if (item.max > into.max)
        into.max = item.max;
}

// Blocks taken in order of their places: the later of equal extremes wins. Values that are
// not numbers never compare, so they take no part. Without branches, as noisy values would
// make them mispredicted half the time.
template <class Block>
void TakeLatest(Block& into, const Block& item)
{
    // <= and >= let an equal later item take the place: folding {3, 7} at places 2, 5 with {3, 6}
    // at 9, 8 gives min place 9 and keeps max place 5.
    const bool lower = item.min <= into.min;
    const bool higher = item.max >= into.max;
    into.min = lower ? item.min : into.min;
    into.min_last = lower ? item.min_last : into.min_last;
    into.max = higher ? item.max : into.max;
    into.max_last = higher ? item.max_last : into.max_last;
}

// A block without a number holds no extreme a search could stop at.
template <class Block>
Block Closed(Block block)
{
    // Folding only NaNs leaves the start values, so min > max; the block becomes NaN with places
    // -1, which no later comparison accepts.
    return block.min > block.max ? Block{NotANumber, NotANumber, -1, -1} : block;
}

// Read in every step of a search, so kept where the compiler inlines it.
template <class Block>
[[gnu::always_inline]] inline ValueEnvelope::Extremes Item(const std::vector<std::vector<Block>>& levels,
                                                           std::span<const double> values, int level,
                                                           std::int32_t index)
{
    if (level == 0) {
        const double x = values[static_cast<std::size_t>(index)];
        return {x, x};
    }
    const Block& block = levels[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(index)];
    return {block.min, block.max};
}

} // namespace

// At most 2 x (Fanout - 1) items of each of the levels a 32-bit position needs.
struct ValueEnvelope::Cover {
    // With Fanout 16 a 32-bit position spans 8 levels, so at most 8 x 30 = 240 nodes fit in 256.
    std::array<Node, 256> nodes;
    int count = 0;
};

void ValueEnvelope::Build(std::span<const double> values)
{
    Clear();
    // Room for every level at once: growing them block by block would copy them over and
    // over and hold two copies at the peak.
    for (std::size_t items = values.size() / Fanout; items > 0; items /= Fanout)
        m_levels.emplace_back().reserve(items);
    // For 1000 values the loop reserves levels of 62 and 3 items, and this 3 sums.
    m_sums.reserve(values.size() / SumEvery);
    Append(values);
}

void ValueEnvelope::Append(std::span<const double> values)
{
    static_assert(SumEvery % Fanout == 0, "sums are kept where blocks end");
    const auto end = static_cast<std::int32_t>(values.size());
    while (m_size < end) {
        // blockEnd is the next multiple of Fanout or the end: from m_size 20 with 40 values, the
        // first pass takes 20..31.
        const std::int32_t blockEnd = std::min(end, (m_size / Fanout + 1) * Fanout);
        for (auto p = static_cast<std::size_t>(m_size); p < static_cast<std::size_t>(blockEnd); ++p) {
            const double x = values[p];
            m_nans += x != x ? 1 : 0;
            m_runningSum += x;
        }
        m_size = blockEnd;
        // A partial block stays open: its values are counted already, and the next call resumes at
        // m_size without counting them again.
        if (m_size % Fanout != 0)
            break;
        // Every multiple of SumEvery is a block end, so none is missed: after 512 values m_sums
        // holds the sums of the first 256 and 512.
        if (m_size % SumEvery == 0)
            m_sums.push_back(m_runningSum);
        Block block{Infinity, -Infinity, -1, -1};
        // The block is read back from values, so the span must still hold values passed in earlier
        // calls.
        for (std::int32_t q = m_size - Fanout; q < m_size; ++q) {
            const double x = values[static_cast<std::size_t>(q)];
            TakeLatest(block, Block{x, x, q, q});
        }
        AddBlock(Closed(block));
    }
}

void ValueEnvelope::AddBlock(Block block)
{
    // Each completed block may complete one of the level above.
    for (std::size_t level = 0;; ++level) {
        if (level == m_levels.size())
            m_levels.emplace_back();
        std::vector<Block>& items = m_levels[level];
        items.push_back(block);
        // Only every Fanout-th item completes a parent: the 16th level-1 block, ending at value
        // 256, makes the first level-2 item.
        if (items.size() % Fanout != 0)
            return;
        block = {Infinity, -Infinity, -1, -1};
        for (std::size_t i = items.size() - Fanout; i < items.size(); ++i)
            TakeLatest(block, items[i]);
        block = Closed(block);
    }
}

void ValueEnvelope::Clear()
{
    m_levels.clear();
    m_sums.clear();
    m_runningSum = 0.0;
    m_size = 0;
    m_nans = 0;
}

void ValueEnvelope::ShrinkToFit()
{
    for (std::vector<Block>& items : m_levels)
        items.shrink_to_fit();
    m_sums.shrink_to_fit();
}

ValueEnvelope::Cover ValueEnvelope::CoverOf(std::int32_t first, std::int32_t last) const
{
    // Nodes from the start and from the end are gathered apart and joined at the end in position
    // order.
    Cover left;
    Cover right; // in reverse order
    const int top = static_cast<int>(m_levels.size());
    std::int32_t a = first;
    std::int32_t b = last;
    for (int level = 0; a <= b; ++level) {
        if (level == top) {
            while (a <= b)
                left.nodes[static_cast<std::size_t>(left.count++)] = {level, a++};
            break;
        }
        // Items are peeled off each end until both fall on block boundaries: first 5, last 40
        // takes values 5..15 and 32..40, leaving 16..31.
        while (a <= b && a % Fanout != 0)
            left.nodes[static_cast<std::size_t>(left.count++)] = {level, a++};
        while (a <= b && (b + 1) % Fanout != 0)
            right.nodes[static_cast<std::size_t>(right.count++)] = {level, b--};
        // What is left is whole blocks of the level above, complete and so built.
        a /= Fanout;
        // The aligned span becomes indices one level up: 16..31 becomes a = b = 1, the level-1
        // block taken next pass.
        b = (b + 1) / Fanout - 1;
    }
    while (right.count > 0)
        left.nodes[static_cast<std::size_t>(left.count++)] = right.nodes[static_cast<std::size_t>(--right.count)];
    return left;
}

ValueEnvelope::Extremes ValueEnvelope::ItemOf(std::span<const double> values, Node node) const
{
    return Item(m_levels, values, node.level, node.index);
}

template <bool Max>
std::int32_t ValueEnvelope::Descend(std::span<const double> values, Node node, double target, Ties ties) const
{
    const auto holds = [&](Node n) {
        const Extremes e = Item(m_levels, values, n.level, n.index);
        return (Max ? e.max : e.min) == target;
    };
    // Children are scanned from the first or the last, by ties, and the first holding the target
    // is followed, so the descent reaches the earliest or latest position, Fanout reads per level.
    while (node.level > 0) {
        const Node firstChild{node.level - 1, node.index * Fanout};
        Node found = firstChild;
        for (std::int32_t k = 0; k < Fanout; ++k) {
            const std::int32_t child = ties == Ties::First ? k : Fanout - 1 - k;
            const Node candidate{firstChild.level, firstChild.index + child};
            if (holds(candidate)) {
                found = candidate;
                break;
            }
        }
        node = found;
    }
    return node.index;
}

ValueEnvelope::Found ValueEnvelope::Find(std::span<const double> values, std::int32_t first, std::int32_t last,
                                         Ties ties) const
{
    Found found{Infinity, -Infinity, -1, -1};
    if (first > last)
        return found;
    const Cover cover = CoverOf(first, last);
    if (ties == Ties::Last)
        return FindLast(values, cover);
    Extremes all{Infinity, -Infinity};
    for (int i = 0; i < cover.count; ++i) {
        const Node node = cover.nodes[static_cast<std::size_t>(i)];
        Take(all, Item(m_levels, values, node.level, node.index));
    }
    if (all.min > all.max)
        return found;
    found.min = all.min;
    found.max = all.max;
    // The cover runs in position order, so the first node holding each extreme contains its
    // earliest occurrence; at most one descent is made for each.
    for (int k = 0; k < cover.count && (found.min_at < 0 || found.max_at < 0); ++k) {
        const Node node = cover.nodes[static_cast<std::size_t>(ties == Ties::First ? k : cover.count - 1 - k)];
        const Extremes e = ItemOf(values, node);
        if (found.min_at < 0 && e.min == all.min)
            found.min_at = Descend<false>(values, node, all.min, ties);
        if (found.max_at < 0 && e.max == all.max)
            found.max_at = Descend<true>(values, node, all.max, ties);
    }
    return found;
}

ValueEnvelope::Found ValueEnvelope::FindLast(std::span<const double> values, const Cover& cover) const
{
    Block all{Infinity, -Infinity, -1, -1};
    for (int i = 0; i < cover.count; ++i) {
        const Node node = cover.nodes[static_cast<std::size_t>(i)];
        // A value becomes a one-value block at its position; blocks bring their stored latest
        // places, so folding in order leaves the latest of equal extremes.
        if (node.level == 0) {
            const double x = values[static_cast<std::size_t>(node.index)];
            TakeLatest(all, Block{x, x, node.index, node.index});
        } else {
            TakeLatest(all, m_levels[static_cast<std::size_t>(node.level - 1)][static_cast<std::size_t>(node.index)]);
        }
    }
    if (all.min > all.max || all.min_last < 0)
        return {Infinity, -Infinity, -1, -1};
    return {all.min, all.max, all.min_last, all.max_last};
}

void ValueEnvelope::Prefetch(std::span<const double> values, std::int32_t position) const
{
    if (position < 0 || position >= m_size)
        return;
    // The block of values around the position, and the run of level 1 items a cover takes
    // beside it; the levels above are small enough to stay in the cache.
    constexpr std::int32_t ValuesPerLine = 8;
    // The Fanout values of the position's block are fetched a 64-byte line, 8 doubles, at a time.
    const std::int32_t block = position / Fanout * Fanout;
    for (std::int32_t p = block; p < std::min(block + Fanout, m_size); p += ValuesPerLine)
        __builtin_prefetch(&values[static_cast<std::size_t>(p)]);
    if (m_levels.empty())
        return;
    const std::vector<Block>& items = m_levels.front();
    // group is the first level-1 item under the same level-2 item: position 1000 gives 62, then 3,
    // so items 48..63.
    const std::size_t group = static_cast<std::size_t>(position / Fanout / Fanout * Fanout);
    if (group >= items.size())
        return;
    constexpr std::size_t LineBytes = 64;
    const auto* from = reinterpret_cast<const char*>(&items[group]);
    const auto* to = reinterpret_cast<const char*>(items.data() + std::min(group + Fanout, items.size()));
    for (const char* p = from; p < to; p += LineBytes)
        __builtin_prefetch(p);
}

double ValueEnvelope::SumFromStart(std::span<const double> values, std::int32_t last) const
{
    // kept counts whole stored sums: last 600 gives 2, starting from m_sums[1], values 0..511,
    // then adding 512..600 in order; last -1 gives 0.
    const std::int32_t kept = (last + 1) / SumEvery;
    double total = kept > 0 ? m_sums[static_cast<std::size_t>(kept - 1)] : 0.0;
    for (std::int32_t p = kept * SumEvery; p <= last; ++p)
        total += values[static_cast<std::size_t>(p)];
    return total;
}
