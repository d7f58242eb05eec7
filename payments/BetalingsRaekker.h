#pragma once

#include "platform/db/CVariant.h"

#include <cstddef>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
namespace laesefejl
{
class CKoersel;
}

/// Reading the pay rows that a payment file is made from.
namespace betalingsraekker
{

/// How a file's run names an employee: "cpr  navn".
std::string Navn(const CMedarbejderData& raekke);
std::string Navn(const std::string& cprNr, const std::string& navn);

/// Every row of a statement on the pay table ("%s" for the table), read row by row, so that
/// an employee whose row could not be read whole (a read that failed while a current row
/// was recalculated: its lines, extra record or company) is left out and listed in koersel
/// as not done, with the cause; the others are appended to rows. False when the statement
/// itself failed (its cause kept by koersel): the rows after the failure are unknown.
[[nodiscard]] bool LaesHver(CLoenDatabase* db, const std::string& sql,
                            const platform::db::Params& params,
                            std::vector<CMedarbejderData>& rows, laesefejl::CKoersel& koersel);

/// False, after one message, when a run has nothing to pay (antal 0) because every row was
/// left out for a failed read (ikkeMed names them, with the cause): that, not an empty
/// period, is why ikkeDannet (what was then not made). True otherwise.
[[nodiscard]] bool NogetLaest(std::size_t antal, const std::string& ikkeMed,
                              const std::string& ikkeDannet);

} // namespace betalingsraekker
