#include "GraphDraw.h"
#include "RangeFigures.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace DataGraph {
namespace {

// The first index in [from, limit) whose stamp is at or after `next`, else `limit`: a
// galloping search, as buckets are short against the whole series.
std::int32_t FirstAtOrAfter(const double* t, std::int32_t from, std::int32_t limit, double next)
{
    const auto before = [next](double x) { return !(x >= next); };
    if (from >= limit || !before(t[from]))
        return std::min(from, limit);
    std::int32_t low = from; // t[low] is before next
    std::int32_t step = 1;
    while (low + step < limit && before(t[low + step])) {
        low += step;
        step *= 2;
    }
    const std::int32_t high = std::min(low + step, limit);
    return static_cast<std::int32_t>(std::partition_point(t + low + 1, t + high, before) - t);
}

// FirstAtOrAfter searched outward from `guess`: where stamps come at a steady pace a bucket
// is as long as the one before, and the search reads a few stamps instead of a gallop's
// worth spread over the bucket.
std::int32_t FirstAtOrAfterNear(const double* t, std::int32_t from, std::int32_t limit, double next,
                                std::int32_t guess)
{
    if (from >= limit)
        return std::min(from, limit);
    const auto before = [next](double x) { return !(x >= next); };
    guess = std::clamp(guess, from, limit - 1);
    if (before(t[guess]))
        return FirstAtOrAfter(t, guess + 1, limit, next);
    std::int32_t high = guess; // t[high] is not before next
    std::int32_t step = 1;
    while (high - step >= from && !before(t[high - step])) {
        high -= step;
        step *= 2;
    }
    const std::int32_t low = std::max(from, high - step);
    return static_cast<std::int32_t>(std::partition_point(t + low, t + high, before) - t);
}

// The samples in view gathered during the line's walk: the bucket extremes and the range
// figures of the samples in view, in one pass.
struct ViewStatisticsSum {
    RangeFigures::ExtremesSum figures;
    bool started = false;

    // The extremes of samples from..to joined to a bucket's `hi` and `lo`: in a bucket the
    // latest of equal values wins. Written without branches, as noisy values would make
    // them mispredicted half the time.
    static void AddBucket(const double* v, std::int32_t from, std::int32_t to, std::int32_t& hi, std::int32_t& lo)
    {
        double hiValue = v[hi];
        double loValue = v[lo];
        for (std::int32_t j = from; j <= to; ++j) {
            const bool higher = v[j] >= hiValue;
            const bool lower = v[j] <= loValue;
            hiValue = higher ? v[j] : hiValue;
            hi = higher ? j : hi;
            loValue = lower ? v[j] : loValue;
            lo = lower ? j : lo;
        }
    }

    void Add(const double* v, std::int32_t from, std::int32_t to)
    {
        if (from > to)
            return;
        if (!started) {
            figures = RangeFigures::ExtremesSum(v[from], from);
            started = true;
        }
        std::int32_t unusedHi = from;
        std::int32_t unusedLo = from;
        Walk<false>(v, from, to, unusedHi, unusedLo);
    }

    // Both at once, for a bucket wholly in view after the first sample in view: one pass
    // over the values, whose two chains of comparisons run side by side.
    void AddWithBucket(const double* v, std::int32_t from, std::int32_t to, std::int32_t& hi, std::int32_t& lo)
    {
        Walk<true>(v, from, to, hi, lo);
    }

private:
    template <bool WithBucket>
    void Walk(const double* v, std::int32_t from, std::int32_t to, std::int32_t& hi, std::int32_t& lo)
    {
        // Locals, so the compiler keeps them in registers.
        RangeFigures::ExtremesSum inView = figures;
        std::int32_t bucketHi = hi;
        std::int32_t bucketLo = lo;
        double hiValue = v[bucketHi];
        double loValue = v[bucketLo];
        for (std::int32_t j = from; j <= to; ++j) {
            const double x = v[j];
            inView.Add(x, j);
            if constexpr (WithBucket) {
                const bool higher = x >= hiValue;
                const bool lower = x <= loValue;
                hiValue = higher ? x : hiValue;
                bucketHi = higher ? j : bucketHi;
                loValue = lower ? x : loValue;
                bucketLo = lower ? j : bucketLo;
            }
        }
        figures = inView;
        hi = bucketHi;
        lo = bucketLo;
    }
};

// Plots a bucket's extremes in index order; returns the later one, which the next bucket
// starts from.
template <class Plot>
std::int32_t PlotBucket(std::int32_t hi, std::int32_t lo, Plot& plot)
{
    if (hi < lo) {
        plot(hi);
        plot(lo);
        return lo;
    }
    plot(lo);
    plot(hi);
    return hi;
}

// Buckets shorter than this are read sample by sample: fewer reads than the envelope's.
constexpr std::int32_t ShortBucket = 4 * ValueEnvelope::Fanout;

// How many buckets ahead PlotByEnvelope fetches: enough to cover a fetch from memory.
constexpr std::int32_t PrefetchBuckets = 4;

// The envelope gives the very points of the walk over the samples where it is in step with
// them; a value that is not a number takes part in the walk's comparisons, so only the walk
// draws such a channel.
bool UsesEnvelope(const ChannelData& channel, std::int32_t n)
{
    const ValueEnvelope& envelope = channel.Envelope();
    return envelope.size() == n && !envelope.HasNaN()
           && channel.values.size() > static_cast<std::size_t>(n);
}

// The buckets of PlotData from the envelope: the latest of a bucket's equal extremes, joined
// to the point the bucket starts from, which wins only when it is beyond them.
template <class Plot>
void PlotByEnvelope(const ChannelData& channel, const double* t, const int* marks, std::int32_t first,
                    std::int32_t lastVisited, const DateView& dates, Plot& plot)
{
    const double* v = channel.values.data();
    const std::span<const double> samples = channel.Samples();
    const ValueEnvelope& envelope = channel.Envelope();
    std::int32_t hi = first;
    std::int32_t lo = first;
    // The values at hi and lo, known from the envelope: reading them again would wait on
    // memory once per bucket.
    double hiValue = v[first];
    double loValue = hiValue;
    double next = dates.view_start;
    std::int32_t length = 1;
    for (std::int32_t k = first;;) {
        const std::int32_t close = FirstAtOrAfterNear(t, k, lastVisited, next, k + length - 1);
        length = close - k + 1;
        // Where stamps come at a steady pace, a bucket a few ahead ends about here: its
        // stamps and values far apart in a long recording are fetched while this one is read.
        const std::int64_t ahead = close + std::int64_t{PrefetchBuckets} * length;
        if (length >= ShortBucket && ahead < lastVisited) {
            __builtin_prefetch(t + ahead);
            envelope.Prefetch(samples, static_cast<std::int32_t>(ahead) - 1);
        }
        if (close - k < ShortBucket) {
            ViewStatisticsSum::AddBucket(v, k, close, hi, lo);
            hiValue = v[hi];
            loValue = v[lo];
        } else {
            const ValueEnvelope::Found found =
                envelope.Find(samples, k - 1, close - 1, ValueEnvelope::Ties::Last);
            if (found.max >= hiValue) {
                hi = found.max_at + 1;
                hiValue = found.max;
            }
            if (found.min <= loValue) {
                lo = found.min_at + 1;
                loValue = found.min;
            }
            // What the points' marks and the line read of them, fetched while the buckets
            // after them are searched.
            for (const std::int32_t j : {hi, lo}) {
                __builtin_prefetch(t + j);
                __builtin_prefetch(v + j);
                __builtin_prefetch(marks + j);
            }
        }
        const std::int32_t last = PlotBucket(hi, lo, plot);
        const double lastValue = last == hi ? hiValue : loValue;
        hi = lo = last;
        hiValue = loValue = lastValue;
        if (close >= lastVisited)
            break;
        next = t[close] + dates.days_per_pixel;
        k = close + 1;
    }
}

// The sum of samples first..last added in index order, as the walk adds them.
double SumInView(const ChannelData& channel, std::int32_t first, std::int32_t last)
{
    if (first == 1)
        return channel.Envelope().SumFromStart(channel.Samples(), last - 1);
    double total = 0.0;
    for (std::int32_t j = first; j <= last; ++j)
        total += channel.values[static_cast<std::size_t>(j)];
    return total;
}

// The marks of points far apart in a long recording, read in a loop of their own so that
// they are fetched side by side; the first point always starts the line.
void MarkLineStarts(std::vector<PlotPoint>& points, std::span<const int> marks)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        const int mark = marks[static_cast<std::size_t>(points[i].index)];
        points[i].starts_line = mark == MarkRecordStart || mark == MarkPauseEnd;
    }
}

} // namespace

PlotResult PlotData(const DataSet& data, int channel, const DateView& dates)
{
    PlotResult result;
    const std::int32_t n = data.sample_count;
    if (n < 1 || channel < 0 || static_cast<std::size_t>(channel) >= data.channels.size())
        return result;
    const std::span<const double> stamps = data.set_date;
    const std::span<const double> values = data.channels[static_cast<std::size_t>(channel)].values;
    const std::span<const int> marks = data.data_type;
    if (stamps[static_cast<std::size_t>(n)] < dates.view_start || stamps[1] > dates.view_end)
        return result;

    // Stamps are non-decreasing, so a binary search finds the same first index as a scan.
    const auto begin = stamps.begin() + 1;
    const auto inFirst = static_cast<std::int32_t>(
        std::lower_bound(begin, stamps.begin() + n + 1, dates.view_start) - stamps.begin());
    const std::int32_t first = inFirst <= 1 ? 1 : inFirst - 1; // the line enters from the left margin

    result.points.reserve(1024);
    result.points.push_back({first, true});
    // Whether a point starts a line is read once the points are known (MarkLineStarts).
    auto plot = [&](std::int32_t k) { result.points.push_back({k, false}); };

    const double* t = stamps.data();
    const double* v = values.data();
    // The samples in view form one run from inFirst; the walk ends at the first sample
    // after the view, or at the last sample.
    const auto afterView = static_cast<std::int32_t>(
        std::partition_point(t + inFirst, t + n + 1, [&](double x) { return !(x > dates.view_end); }) - t);
    const std::int32_t inLast = afterView - 1;
    const std::int32_t lastVisited = std::min(afterView, n);

    const ChannelData& ch = data.channels[static_cast<std::size_t>(channel)];
    if (UsesEnvelope(ch, n)) {
        PlotByEnvelope(ch, t, marks.data(), first, lastVisited, dates, plot);
        MarkLineStarts(result.points, marks);
        if (inFirst <= inLast) {
            const std::span<const double> samples = ch.Samples();
            // Positions count the samples from 0.
            const ValueEnvelope::Found found =
                ch.Envelope().Find(samples, inFirst - 1, inLast - 1, ValueEnvelope::Ties::First);
            result.in_view = ViewRange{inFirst, inLast};
            result.view_min_index = found.min_at + 1;
            result.view_max_index = found.max_at + 1;
            result.view_average = SumInView(ch, inFirst, inLast) / static_cast<double>(inLast - inFirst + 1);
        }
        return result;
    }

    ViewStatisticsSum statistics;
    std::int32_t hi = first;
    std::int32_t lo = first;
    double next = dates.view_start;
    for (std::int32_t k = first;;) {
        // A bucket closes at its first sample at or after `next`; every sample up to that
        // one joins it. Searching for that sample gives the same buckets as testing every
        // stamp, without reading the stamps in between.
        const std::int32_t close = FirstAtOrAfter(t, k, lastVisited, next);
        const std::int32_t from = std::max(k, inFirst);
        const std::int32_t to = std::min(close, inLast);
        if (from == k && to == close && statistics.started)
            statistics.AddWithBucket(v, k, close, hi, lo);
        else {
            statistics.AddBucket(v, k, close, hi, lo);
            statistics.Add(v, from, to);
        }
        const std::int32_t last = PlotBucket(hi, lo, plot);
        hi = lo = last;
        if (close >= lastVisited)
            break;
        next = t[close] + dates.days_per_pixel;
        k = close + 1;
    }
    MarkLineStarts(result.points, marks);
    if (inFirst <= inLast) {
        result.in_view = ViewRange{inFirst, inLast};
        const RangeFigures::Extremes figures = statistics.figures.Result();
        result.view_min_index = figures.min_index;
        result.view_max_index = figures.max_index;
        result.view_average = figures.average;
    }
    return result;
}

} // namespace DataGraph
