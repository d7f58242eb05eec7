#pragma once

#include <string>

class CMedarbejderData;

/// The date by which the income report places a pay row in a month, by the report's date
/// basis: 0 each row by its own dating ("Bagudlønnet": the disposition date, "Forudlønnet":
/// the start date), 1 the end date, 2 the disposition date.
namespace indberetningsdato
{

/// The condition over "Medarbejdere" of the dated rows (a period, not a row between
/// periods) that the basis places in no month.
std::string UdenDatoSql(int brugdato);
/// Why the basis places the row in no month, in Danish: "Bagudlønnet uden
/// dispositionsdato", "uden slutdato", ...
std::string Aarsag(const CMedarbejderData& r, int brugdato);
/// The row as the user finds it: CPR number, name, the period's dates and Aarsag.
std::string Linje(const CMedarbejderData& r, int brugdato);

} // namespace indberetningsdato
