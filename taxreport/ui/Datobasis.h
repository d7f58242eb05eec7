#pragma once

#include <array>

class wxRadioButton;
class wxWindow;

/// The three date-basis radios of the tax screens: each pay row by its own dating, end
/// date, disposition date.
namespace datobasis
{
using Radios = std::array<wxRadioButton*, 3>;

/// Makes the three radios as one group with the given ids.
Radios Lav(wxWindow* parent, const std::array<int, 3>& ids);
/// Shows and enables them only when the general option offers the bases, and checks one.
void Init(const Radios& radios, bool tilbydes, int valgt);
/// 2, 1 or 0 by the checked radio.
int Valgt(const Radios& radios);
} // namespace datobasis
