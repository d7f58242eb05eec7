#pragma once

#include "data/CLoenDatabase.h"

#include <filesystem>
#include <string>
#include <unistd.h>

/// A benchmark's own folder under the temporary folder, holding a new database
/// "loendb.mdb"; removed with all in it at the end.
struct BenchDatabase
{
    explicit BenchDatabase(const std::string& name)
        : folder(std::filesystem::temp_directory_path()
                 / ("mirvandtal-bench-" + name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        db.Create((folder / "loendb.mdb").string());
    }

    ~BenchDatabase()
    {
        db.CloseAll();
        std::filesystem::remove_all(folder);
    }

    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    std::filesystem::path folder;
    CLoenDatabase db;
};
