#pragma once

#include "DataSet.h"
#include "Recording.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

// A data set showing a recording that grows as the core's live recording grows one: the
// recording the data set shows becomes a writable copy with room for a whole recording,
// appended in place, its copies in another unit growing beside it, and the data set is told
// after every sample (DataSet::Grown). Neither may move while the other is in use.
class GrowingData {
public:
    explicit GrowingData(DataSet& data)
        : m_data(data)
        , m_taken(std::make_shared<Recording>(*data.Taken()))
    {
        m_taken->Reserve(Room);
        m_data.AllDataSet(m_taken);
        m_data.SetGrowingSource([this](int tempMode) { return InTempMode(tempMode); });
    }

    // False, adding nothing, once the recording is full.
    bool OneDataSet(const std::vector<std::vector<double>>& sample, double stamp, int mark)
    {
        if (!m_taken->Append(sample, stamp, mark))
            return false;
        for (const std::shared_ptr<Recording>& copy : m_units) {
            if (copy)
                copy->Append(sample, stamp, mark);
        }
        m_data.Grown();
        return true;
    }

    std::shared_ptr<const Recording> InTempMode(int tempMode)
    {
        if (!m_taken->ChangesIn(tempMode))
            return m_taken;
        std::shared_ptr<Recording>& copy = m_units[tempMode == 1 ? 1 : 0];
        if (!copy)
            copy = m_taken->ConvertedTo(tempMode, Room);
        return copy;
    }

private:
    static constexpr std::size_t Room = static_cast<std::size_t>(Recording::RealtimeCapacity) + 1;

    DataSet& m_data;
    std::shared_ptr<Recording> m_taken;
    std::array<std::shared_ptr<Recording>, 2> m_units;
};
