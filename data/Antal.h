#pragma once

#include <string>

/// A count with its noun, singular for one: Antal(1, "medarbejder", "medarbejdere") gives
/// "1 medarbejder", Antal(3, ...) "3 medarbejdere".
std::string Antal(int antal, const std::string& ental, const std::string& flertal);
