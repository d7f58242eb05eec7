#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

/// A message that a file was made, followed by where the file lies (its full path), so
/// that the user can find it.
std::string MedFilensPlacering(const std::string& besked, const std::filesystem::path& fil);

/// What a file run says it did not make when it found nothing to put in its file.
inline constexpr const char* kIngenFil = "Der er ikke dannet nogen fil.";

/// The message of a run that found nothing: hvad (what it looked for and found none of),
/// then what it did not make (after an empty line when hvad ends in a line end).
std::string IntetFundet(const std::string& hvad, const std::string& ikkeDannet = kIngenFil);

/// The check every file run makes before it writes (or prints) what it found: true when it
/// found antal things above 0; otherwise tells IntetFundet(hvad, ikkeDannet) once, as
/// information, and gives false, so that no empty file is made and reported as made.
[[nodiscard]] bool FandtNoget(std::size_t antal, const std::string& hvad,
                              const std::string& ikkeDannet = kIngenFil);
