#pragma once

#include "DataFormFixture.h"

#include "Clock.h"
#include "DateTimeValue.h"

// The first stamp of the recordings the windows of these tests are fed.
inline constexpr double FirstStamp = 45356.5;

// Data windows with "now" held still a second before FirstStamp, so that a recording window's
// own timer never asks a logger for a reading.
class StillClockFixture : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        Clock::SetNowSource([] { return FirstStamp - DateTimeValue::OneSecond; });
        StartWithDataForms();
        mainForm->resize(1200, 900);
    }

    void TearDown() override
    {
        Clock::SetNowSource(nullptr);
        DataFormFixture::TearDown();
    }
};
