#include "File.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any byte string is a possible data file: the reader gives true with a consistent data
// set, or false, and never crashes or hangs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    File::CsvData out;
    if (File::CsvDataParse(bytes, QStringLiteral("fuzz.csv"), out)) {
        if (out.set_date.size() < 2 || out.channels.empty())
            std::abort();
        for (const auto& channel : out.channels) {
            if (channel.size() != out.set_date.size() || channel[0] < 11 || channel[0] > 15)
                std::abort();
        }
        if (out.hard_stat[StatusSlot::SourceFile].toText() != QLatin1String("fuzz.csv"))
            std::abort();
    }
    return 0;
}
