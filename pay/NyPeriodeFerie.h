#pragma once

#include "platform/DateTime.h"

class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraData;

/// What starting a new pay period does to the holiday ledger and its snapshots.
namespace nyperiodeferie
{

/// A new-act accrual year that ends with the old period gets its ledger row of what was
/// earned. False when the row could not be written. seneste: the employee's latest row as
/// stored (ReadLatest), when the caller has it already; null reads it.
bool LukNyLovsAar(CLoenDatabase* database, const CMedarbejderData& r,
                  const platform::CDateTime& gammelSlut, const platform::CDateTime& nySlut,
                  const CMedarbejderData* seneste = nullptr);

/// The holiday balance of the period being booked is saved with it; seneste as above.
bool GemSaldo(CLoenDatabase* database, CMedarbejderData& r,
              const CMedarbejderData* seneste = nullptr);

/// A new accrual year: an old-act or freeze year gets its ledger row in place of a single
/// earlier one, and holiday pay to date starts over. mellem: R is between periods, whose
/// totals through the old period are its partner columns. False when a write failed.
bool LukOptjeningsaar(CLoenDatabase* database, CMedarbejderData& r,
                      const CMedarbejdereExtraData& extra, bool mellem,
                      const platform::CDateTime& gammelSlut, const platform::CDateTime& nySlut);

} // namespace nyperiodeferie
