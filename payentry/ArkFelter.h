#pragma once

#include "data/FeltArt.h"

#include <optional>
#include <string>
#include <vector>

class CMedarbejderData;
class CTillaegFradragData;

/// The field codes of the pay-entry sheet: what each column and cell shows, edits and
/// stores. 0-30 employee columns (the user's column list), 31-42 the cells of an
/// addition/deduction line, 80-83 the "Egen" boxes before codes 13-16, 100-103 buttons.
namespace arkfelt
{

enum Kind
{
    kEdit = 0,
    kCheck = 1,
    kButton = 2
};

inline constexpr int kSidsteKolonne = 30;
inline constexpr int kLinjeTekst = 31;
inline constexpr int kLinjeAntal = 32;
inline constexpr int kLinjeSats = 33;
inline constexpr int kKunBeloeb = 34;
inline constexpr int kLinjeTotal = 35;
inline constexpr int kLinjeAtp = 41;
inline constexpr int kTimer = 19;
inline constexpr int kAtpTimer = 22;
/// The discontinued wage-garnishment percentage.
inline constexpr int kLoenindeholdelse = 17;
inline constexpr int kEgenFoerst = 80;
inline constexpr int kEgenSidst = 83;
inline constexpr int kLaasOp = 100;
inline constexpr int kSlet = 101;
inline constexpr int kNytTillaeg = 102;
inline constexpr int kHentArkiv = 103;

inline constexpr int kSorteringer = 9;

/// The entry of a column code 0-30 in the column choice ("CPR-nr", "Løn: Fast løn", ...).
std::string ListeTekst(int code);
/// Caption line 0 or 1 of a column or line cell; "" when it has none.
std::string Overskrift(int code, int line);
/// Width in pixels; a check box of an unknown code is 50 wide, anything else unknown 0.
int Bredde(int code, int kind = kEdit);
/// Codes 0-6 and 31.
bool VenstreStillet(int code);
/// The button's caption: "Lås op", "Slet", "Nyt tillæg/fradrag", "Hent fra arkiv...".
std::string KnapTekst(int code);
/// The name of a line kind 1-4 ("Tillæg før skat", ...).
std::string KodeNavn(int kode);

/// The sort entry of order 0-8, and its "order by" text ("" for the orders made in memory).
std::string SorteringTekst(int order);
std::string SorteringSql(int order);

/// Read-only by the code alone: codes 0-2 and 4-12.
bool ErLaastKode(int code);

/// The text the field shows for the record (codes 0-30, 80-83) or the line (31-42), and
/// whether the data make it read-only (readOnly keeps the code's default otherwise).
std::string VisTekst(int code, const CMedarbejderData* record, const CTillaegFradragData* line,
                     bool& readOnly);
/// Writes an edit text or a check state into the record or the line by code; codes that
/// show only (0-2, 4-12, 80-83, buttons) store nothing.
void GemVaerdi(int code, const std::string& text, bool checked, CMedarbejderData* record,
               CTillaegFradragData* line);
/// The field with which the pay view reads the number an edit cell of the code holds
/// (13-30, 32, 33, 35); nothing for the other codes.
std::optional<SkaermFelt> Felt(int code);
/// The message, naming the field, for a text the code's field refuses; nothing when the
/// text fits or the code holds no typed number.
std::optional<std::string> Afvisning(int code, const std::string& text);
/// The number a text gives read by the code's field; nothing when refused or no number.
std::optional<double> Tal(int code, const std::string& text);
/// The text an edit field shows once it loses the focus; a refused text stays as it is.
std::string NormaliserTekst(int code, const std::string& text);

/// True when the chosen column codes hold an amount field: "E-mail adresse" (3) or any
/// code from 7 ("Skattekort: Trækprocent") on.
bool HarBeloebsfelt(const std::vector<int>& codes);
/// The heading pane's height in a frame h pixels high: 123 with lines shown, 88 without;
/// a frame of 99 pixels or less is split in halves. Never under 10.
int OverskriftHoejde(int frameHeight, bool linjer);

/// A line in amount-only mode: antal and sats 0 and total not 0.
bool KunBeloeb(const CTillaegFradragData& line);

} // namespace arkfelt
