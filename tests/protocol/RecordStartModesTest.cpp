/*
 * Checks that RecordSetup::CommandMode turns each record start setting into the matching
 * CommandZEQ02001 mode, so the dialog and the command-line tool start the protocol's own modes.
 */
#include "CommandZEQ02001.h"
#include "RecordSetup.h"

#include <gtest/gtest.h>

namespace {

struct ModeCase {
    RecordSetup::Setting setting;
    quint16 mode;
};

class RecordStartModes : public ::testing::TestWithParam<ModeCase> {};

// The record start dialog and the command-line tool start the protocol's own modes.
TEST_P(RecordStartModes, EachSettingStartsItsProtocolMode)
{
    EXPECT_EQ(RecordSetup::CommandMode(GetParam().setting), GetParam().mode);
}

// One case per setting; a setting missing here is not checked.
INSTANTIATE_TEST_SUITE_P(
    Settings, RecordStartModes,
    ::testing::Values(ModeCase{RecordSetup::Setting::StartNow, CommandZEQ02001::ModeRecStart},
                      ModeCase{RecordSetup::Setting::Reserve, CommandZEQ02001::ModeReserve},
                      ModeCase{RecordSetup::Setting::ClockSet, CommandZEQ02001::ModeClockSet},
                      ModeCase{RecordSetup::Setting::RecoNameSet, CommandZEQ02001::ModeRecoNameSet},
                      ModeCase{RecordSetup::Setting::RecModeSet, CommandZEQ02001::ModeRecModeSet}));

} // namespace
