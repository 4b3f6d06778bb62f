#include "DataReadCheck.h"
#include "ReplyParseCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Check = bool (*)(const std::uint8_t* data, std::size_t size);

struct CorpusCase {
    const char* name;
    Check holds;
};

void PrintTo(const CorpusCase& c, std::ostream* os)
{
    *os << c.name;
}

class FuzzCorpus : public ::testing::TestWithParam<CorpusCase> {};

// Replays the kept inputs of the protocol fuzz targets (seeds and every input that once
// broke a parser) with each fuzz target's own checks.
TEST_P(FuzzCorpus, EveryKeptInputHolds)
{
    int replayed = 0;
    for (const char* folder : {"seed", "found"}) {
        QDirIterator files(QStringLiteral(KELVARIN_PROTOCOL_FUZZ_CORPUS "/") + folder, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QByteArray bytes = file.readAll();
            EXPECT_TRUE(GetParam().holds(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())))
                << file.fileName().toStdString();
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 50);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(CorpusCase{"ReplyParse", &ReplyParseCheck::Holds},
                                           CorpusCase{"DataRead", &DataReadCheck::Holds}),
                         [](const auto& info) { return std::string(info.param.name); });

// The block check itself tells a good block from a broken one.
TEST(DataReadCheck, AcceptsGoodBlocksAndFollowsTheWrap)
{
    // Two blocks, three records of a humidity logger, memory wrapped once at write position 1.
    const QByteArray input = QByteArray("\x01\x11", 2) + "21 00010002,00030004\r\n21 00050006\r";
    EXPECT_TRUE(DataReadCheck::Holds(reinterpret_cast<const std::uint8_t*>(input.constData()),
                                     static_cast<std::size_t>(input.size())));
    const auto plain = DataReadCheck::PlainRecords({"21 00010002,00030004\r", "21 00050006\r"});
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->size(), 3u);
    EXPECT_FALSE(DataReadCheck::PlainRecords({"21 0001000\r"}).has_value());
    EXPECT_FALSE(DataReadCheck::PlainRecords({"21 00010002"}).has_value());
}

} // namespace
