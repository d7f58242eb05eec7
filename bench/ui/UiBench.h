#pragma once

#include <functional>
#include <vector>

/// Fixtures of the screen benchmarks are made while wx runs and must be gone before it
/// ends: each registers here what removes it, and main runs that after the benchmarks.
inline std::vector<std::function<void()>>& UiBenchCleanups()
{
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}
