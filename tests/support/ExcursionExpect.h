#pragma once

#include "RangeFigures.h"

#include <gtest/gtest.h>

#include <optional>

// The excursion beyond one limit equals `want`; `side` names the limit in a failure.
inline void ExpectExcursion(const std::optional<RangeFigures::Excursion>& got, const RangeFigures::Excursion& want,
                            const char* side)
{
    SCOPED_TRACE(side);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->events, want.events);
    EXPECT_EQ(got->samples, want.samples);
    EXPECT_DOUBLE_EQ(got->duration_s, want.duration_s);
    EXPECT_DOUBLE_EQ(got->longest_s, want.longest_s);
    ASSERT_EQ(got->first.has_value(), want.first.has_value());
    if (want.first) {
        EXPECT_NEAR(*got->first, *want.first, 1e-9);
    }
}
