#pragma once

#include "pay/Loenperiode.h"

class CMedarbejderData;
class CMedarbejdereTabel;
class CSettings;

/// The rules that hold when a new pay period crosses a calendar year, a holiday accrual
/// year or a holiday year, and the deduction kind that follows the new period's length.
/// R is the employee's current record on its way from the old period to the new one.
namespace aarsskifte
{

/// ATP to date starts over when the end date enters a new calendar year.
void NulstilAtp(CMedarbejderData& r, const Loenperiode& gammel, const Loenperiode& ny);

/// A new calendar year (of the disposition dates with brugdisp, else of the start dates):
/// the year-to-date values start over and the benefit values of free telephone and
/// multimedia follow the yearly rates. Tells the user about the 2012 conversion.
void NytKalenderaar(CMedarbejdereTabel& tabel, CMedarbejderData& r, const Loenperiode& gammel,
                    const Loenperiode& ny);

/// An employee with day deductions whose new period lasts a week or more gets the
/// deduction kind of its length. R has the new dates.
void SkiftFradragsart(CMedarbejderData& r);

/// True when the new end date lies in a later holiday year than the old one.
bool NytFerieaar(const platform::CDateTime& gammelSlut, const platform::CDateTime& nySlut);

/// Extra holiday days at a new holiday year: asks whether an unused balance moves on,
/// grants the year's days and values the balance. gammelSlut is the old end date.
void OverfoerFeriefridage(CMedarbejdereTabel& tabel, const CSettings& settings,
                          CMedarbejderData& r, const platform::CDateTime& gammelSlut);

} // namespace aarsskifte
