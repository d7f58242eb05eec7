#pragma once

#include <filesystem>
#include <string>

/// A message that a file was made, followed by where the file lies (its full path), so
/// that the user can find it.
std::string MedFilensPlacering(const std::string& besked, const std::filesystem::path& fil);
