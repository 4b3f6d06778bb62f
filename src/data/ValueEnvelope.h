#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Min/max levels over a series of values, so that the extremes of a long range cost a few
// reads per level instead of one per value. Level 1 holds the extremes of every complete
// block of `Fanout` values, each further level those of `Fanout` blocks of the level below.
// The values themselves stay with their owner: every query is handed the same values the
// envelope was built from, positions counted from 0.
//
// Values that are not numbers take no part in the extremes (they are counted); a sum from
// the first value adds in order, as a loop over the values would, so both give the very
// same figure.
class ValueEnvelope {
public:
    static constexpr std::int32_t Fanout = 16;
    // A sum from the start is kept every this many values.
    static constexpr std::int32_t SumEvery = 256;

    struct Extremes {
        double min;
        double max;
    };
    // Which of equal extremes a search gives.
    enum class Ties { First, Last };
    struct Found {
        double min;
        double max;
        std::int32_t min_at; // -1 when no value of the range is a number
        std::int32_t max_at;
    };

    void Build(std::span<const double> values);
    // Takes in values[size()..]: the values appended since the last call.
    void Append(std::span<const double> values);
    void Clear();
    void ShrinkToFit();

    std::int32_t size() const { return m_size; }
    bool HasNaN() const { return m_nans > 0; }

    // The extremes of values[first..last] and where they are.
    Found Find(std::span<const double> values, std::int32_t first, std::int32_t last, Ties ties) const;
    // Asks the processor to fetch what a search with a range ending or starting near
    // `position` reads first, for a caller that knows its next ranges ahead.
    void Prefetch(std::span<const double> values, std::int32_t position) const;
    // values[0] + values[1] + ... + values[last], added in that order.
    double SumFromStart(std::span<const double> values, std::int32_t last) const;

private:
    // The extremes of a block and the latest place of each: a search for the latest of equal
    // extremes, which a graph's line makes for every pixel column, reads the places instead of
    // descending to the values.
    struct Block {
        double min;
        double max;
        std::int32_t min_last; // -1 when no value of the block is a number
        std::int32_t max_last;
    };

    // Level l (from 1) item i covers values [i * Fanout^l, (i + 1) * Fanout^l).
    std::vector<std::vector<Block>> m_levels;
    std::vector<double> m_sums; // m_sums[k]: the sum of the first (k + 1) * SumEvery values
    double m_runningSum = 0.0;
    std::int32_t m_size = 0;
    std::int32_t m_nans = 0;

    // Item `index` of level `level` (0: the values themselves).
    struct Node {
        int level;
        std::int32_t index;
    };
    struct Cover;
    Cover CoverOf(std::int32_t first, std::int32_t last) const;
    Extremes ItemOf(std::span<const double> values, Node node) const;
    Found FindLast(std::span<const double> values, const Cover& cover) const;
    void AddBlock(Block block);
    template <bool Max>
    std::int32_t Descend(std::span<const double> values, Node node, double target, Ties ties) const;
};
