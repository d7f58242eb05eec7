#pragma once

#include "employees/CTFTekstListe.h"

#include "platform/DateTime.h"

#include <string>
#include <vector>

class CTillaegFradragTabel;

/// The rules of the reuse dialog: the age filter, the listed earlier texts and the line
/// an earlier text is taken from.
namespace genbrugtf
{

/// The 16 filter entries, in order.
const std::vector<std::string>& FilterTekster();
/// The months of a filter entry (0: every line); 0 for no entry.
int FilterMaaneder(int index);
/// The entry of a number of months; -1 when no entry has it.
int FilterIndex(int maaneder);
/// Today less the months, at midnight (the day kept within the target month).
platform::CDateTime Graense(const platform::CDateTime& today, int maaneder);
/// The list entries ("dd-mm-yyyy", three blanks, text) of the texts dated on or after the
/// cut-off; every text with 0 months.
std::vector<std::string> Entries(const std::vector<CTFTekst>& tekster, int maaneder,
                                 const platform::CDateTime& today);
/// The text of a list entry: without its first 13 characters when it is longer.
std::string EntryTekst(const std::string& entry);
/// The id of the latest line of the kind with that text: the employee's own first, then
/// the company's, then anyone's; -1 when none is found.
int FindLine(CTillaegFradragTabel& tabel, int kode, const std::string& text,
             const std::string& seNr, const std::string& cprNr);

} // namespace genbrugtf
