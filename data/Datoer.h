#pragma once

#include "platform/DateTime.h"

#include <optional>
#include <string>

/// Dates: reading a typed date, Danish month and weekday names, month bounds, weeks and
/// the days of a period.
namespace datoer
{

/// The years a date of the program may have.
inline constexpr int kFoersteAar = 1900;
inline constexpr int kSidsteAar = 2099;

/// Reads a typed date; true when it is a valid date. Blanks around it are ignored. Six or
/// eight digits are DDMMYY or DDMMYYYY ("010240", "01022020"); otherwise day, month and
/// year are runs of digits split by any other characters ("1.2.39", "1-2-1999",
/// "5/3 2024"). A date that ends after the month ("1-2", "1.2.") is in the current year.
/// Two-digit years 40 to 99 are 1900s, 00 to 39 2000s; a year of three or four digits is
/// that year, and a year outside kFoersteAar to kSidsteAar is no date. Text after the year
/// ("01-02-26abc"), the empty text and all-digit texts of another length are no date and
/// leave the date untouched; parts that form no date ("31.04.20") set it invalid.
bool ParseDato(const std::string& text, platform::CDateTime& date);
/// "mandag" to "søndag"; an invalid date gives "søndag".
std::string GetUgedagNavn(const platform::CDateTime& date);
/// Month index 0 to 11; any other index gives "januar".
std::string GetMaanedNavn(int month);
/// The quarter 0 to 3.
int GetKvartal(const platform::CDateTime& date);
/// First and last day of a month (1 to 12) at midnight.
void GetMaanedGraenser(platform::CDateTime& first, platform::CDateTime& last, int month,
                       int year);
/// The last day of a pay period of the kind afloenPeriode (0 month, 1 fourteen days, 2 week,
/// 3 casual worker) that begins at start: the last day of start's month, start + 13 days,
/// start + 6 days, start itself (a casual worker's period is one day); nothing for any other
/// kind.
std::optional<platform::CDateTime> GetPeriodeSlut(const platform::CDateTime& start,
                                                  int afloenPeriode);
bool IsSkudaar(const platform::CDateTime& date);
/// Days of the date's month; -1 for an invalid date.
int GetDageIMaaned(const platform::CDateTime& date);
/// Moves the date n months back (n >= 1), the day kept within the target month.
void SubtractMonths(platform::CDateTime& date, int n);
bool IsDateBefore(int year, int month, int day, int year2, int month2, int day2);
/// Employed days within a period; a zero start or end date means "not set".
int GetAnsatDageIPeriode(const platform::CDateTime& ansat, const platform::CDateTime& ophoer,
                         const platform::CDateTime& periodeStart,
                         const platform::CDateTime& periodeSlut);
/// Monday and Sunday of week n of a year, counted as the statistics runs count them.
[[nodiscard]] bool GetUgeDatoer(int year, int n, platform::CDateTime& mandag,
                                platform::CDateTime& soendag);

} // namespace datoer
