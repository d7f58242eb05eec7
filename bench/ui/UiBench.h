#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

/// Fixtures of the screen benchmarks are made while wx runs and must be gone before it
/// ends: each registers here what removes it, and main runs that after the benchmarks.
inline std::vector<std::function<void()>>& UiBenchCleanups()
{
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

/// The fixture of type T made for the key (T(key)), made once and removed after the
/// benchmarks.
template <class T>
T& UiBenchFixture(int key)
{
    static std::map<int, std::unique_ptr<T>>* fixtures = nullptr;
    if (fixtures == nullptr)
    {
        fixtures = new std::map<int, std::unique_ptr<T>>;
        UiBenchCleanups().push_back([] {
            delete fixtures;
            fixtures = nullptr;
        });
    }
    auto& fixture = (*fixtures)[key];
    if (!fixture)
        fixture = std::make_unique<T>(key);
    return *fixture;
}
