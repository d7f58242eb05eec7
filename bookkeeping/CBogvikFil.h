#pragma once

#include "bookkeeping/CBogfBilag.h"

#include <filesystem>
#include <string>
#include <vector>

/// The posting file that Bogvik reads pay postings from, inside its own data folder.
class CBogvikFil
{
public:
    /// The file under the folder; a trailing separator or none gives the same path.
    static std::filesystem::path GetFilSti(const std::string& folder);
    /// One line in Windows-1252, ending in CR LF.
    static std::string FormatLine(const CBogfLinie& line, const platform::CDateTime& date);
    /// Writes the lines, replacing the file, and tells the user the outcome. Only the last
    /// folder level is created. An account holding a comma or a double quote refuses the
    /// whole export (the file is left as it was). True when the file was written.
    static bool Export(const std::string& folder, const std::vector<CBogfLinie>& lines,
                       const platform::CDateTime& date);
};
