#pragma once

#include <functional>

// Runs `cleanUp` after the last benchmark while the Qt application still exists: a window a
// benchmark keeps between repetitions must go before the application does.
void AtBenchmarksEnd(std::function<void()> cleanUp);
