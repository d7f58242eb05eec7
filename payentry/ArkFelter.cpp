/*
 * Translates the numeric field codes of the pay-entry sheet into captions, widths, shown texts and
 * stored values. Fixed tables answer for the captions and most widths, while Medlem, LinjeMedlem
 * and Flag turn a code into a member of the employee record or the line. VisTekst reads through
 * these and GemVaerdi writes through them, so an amount is shown from and stored in the same
 * member. Typed numbers go through Felt, which finds the field with the rules for a code;
 * Afvisning, Tal, GemVaerdi and NormaliserTekst thereby agree on which texts are accepted. Nothing
 * is kept between calls.
 */
#include "payentry/ArkFelter.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/Numre.h"
#include "data/SkaermDato.h"
#include "employees/CLoenRegler.h"
#include "employees/CSkattekortSide.h"
#include "employees/CTFSideRegler.h"
#include "employees/CTillaegFradragData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace arkfelt
{
namespace
{

// One table entry for a column or cell. The code is not stored in it: the position in the table
// gives the code, so entries cannot be moved or left out without shifting those after them.
struct Kolonne
{
    // The entry in the column choice; it is empty for the line cells, which are not offered there.
    const char* liste;
    // The first of two caption lines, with linje1 below it; a short caption leaves linje1 empty.
    const char* linje0;
    const char* linje1;
    int bredde;
};

// Codes 0-30 in code order.
constexpr std::array<Kolonne, 31> kKolonner{{
    {"CPR-nr", "CPR-nr", "", 100},
    {"Medarbejder-nr", "Medarb.", "nummer", 60},
    {"Navn", "Navn", "", 180},
    {"E-mail adresse", "E-mail", "", 130},
    {"Lønperiodens startdato", "Startdato", "", 80},
    {"Lønperiodens slutdato", "Slutdato", "", 80},
    {"Lønperiodens dispositionsdato", "Disp.dato", "", 80},
    {"Skattekort: Trækprocent", "Træk", "pct", 40},
    {"Skattekort: Frikort restbeløb", "Frikort", "rest", 90},
    {"Skattekort: Månedsfradrag", "Måneds-", "fradrag", 70},
    {"Skattekort: 14-dages fradrag", "14-dags-", "fradrag", 70},
    {"Skattekort: Ugefradrag", "Uge-", "fradrag", 70},
    {"Skattekort: Dagfradrag", "Dag-", "fradrag", 70},
    {"Skattekort: Individuel feriepengeprocent", "Egen", "feriep.%", 70},
    {"Skattekort: Individuel SH procent", "Egen", "SH-pct", 70},
    {"Skattekort: Individuel kørselssats før 20.000 km", "Egen %", "< 20K km", 70},
    {"Skattekort: Individuel kørselssats efter 20.000 km", "Egen %", "> 20K km", 70},
    {"UDGÅET: Lønindeholdelse procent", "Off.", "restance%", 70},
    {"Løn: Fast løn", "Fast løn", "", 90},
    {"Løn: Timeløn - antal timer", "Antal", "timer", 90},
    {"Løn: Timeløn - timesats", "Time-", "sats", 90},
    {"Løn: Akkordløn", "Akkord-", "løn", 90},
    {"Løn: ATP timer", "ATP", "timer", 90},
    {"Løn: A-conto løn", "Aconto-", "løn", 90},
    {"Løn: Værdi af fri bil", "Værdi", "fri bil", 90},
    {"Løn: B-indkomst", "B-ind-", "komst", 90},
    {"Løn: B-indkomst uden AM", "B-indk.", "- AMB", 90},
    {"Løn: Særlig indkomst", "Særlig", "indkomst", 90},
    {"Løn: Kost og logi", "Kost &", "logi", 90},
    {"Løn: Kørte kilometer", "Antal", "km", 90},
    {"Løn: Anden skattefri godtgørelse (rejse)", "Skattefri", "godtg.", 90},
}};

// Line cells 31-42 and the "Slet" button (101) before them.
constexpr std::array<Kolonne, 12> kLinjeKolonner{{
    {"", "Tekst på lønafregning", "", 250},
    {"", "Antal", "", 70},
    {"", "Sats", "", 70},
    {"", "Kun    ", "beløb  ", 50},
    {"", "Beløb ", "", 90},
    {"", "Pen-   ", "sion  ", 50},
    {"", "AMB   ", "", 50},
    {"", "SH     ", "", 50},
    {"", "Ferie- ", "penge ", 50},
    {"", "Syge- ", "dagp. ", 50},
    {"", "ATP- ", "timer ", 50},
    {"", "Frit- ", "valg ", 50},
}};

// The orders form three groups of three: no date, period end date, disposition date. Within a
// group the key is CPR number, employee number, then name. Order 5 is thus 1 * 3 + 2, end date and
// name.
constexpr std::array<const char*, kSorteringer> kSortTekst{
    "CPR-nr",
    "Medarbejder-nr",
    "Navn",
    "Slutdato og CPR-nr",
    "Slutdato og medarbejder-nr",
    "Slutdato og navn",
    "Dispositionsdato og CPR-nr",
    "Dispositionsdato og medarbejder-nr",
    "Dispositionsdato og navn"};

// Runs parallel to kSortTekst and must keep the same order. The empty entries 1, 4 and 7 are the
// sorts by employee number; the dates sort descending, so the newest period comes first.
constexpr std::array<const char*, kSorteringer> kSortSql{
    "cpr_nr", "", "navn", "slutdato desc, cpr_nr", "", "slutdato desc, navn",
    "dispdato desc, cpr_nr", "", "dispdato desc, navn"};

// The amount member of an amount column (8-30); null for the others.
double CMedarbejderData::*Medlem(int code)
{
    using D = CMedarbejderData;
    // Code 7, the tax percentage, is deliberately absent from the cases and gives null, as
    // VisTekst shows it separately. A null member pointer must not be applied to a record, so
    // callers keep to codes 8-30 before they use the result.
    switch (code)
    {
    case 8: return &D::frikort_rest_sidste_periode;
    case 9: return &D::md_fradrag;
    case 10: return &D::_14dage_fradrag;
    case 11: return &D::uge_fradrag;
    case 12: return &D::dag_fradrag;
    case 13: return &D::egen_ferie_pct;
    case 14: return &D::egen_sh_pct;
    case 15: return &D::egen_inden20k;
    case 16: return &D::egen_efter20k;
    case 17: return &D::lonindhold_pct;
    case 18: return &D::fast_lon;
    case 19: return &D::antal_timer;
    case 20: return &D::time_sats;
    case 21: return &D::akkord_lon;
    case 22: return &D::atp_aud_timer;
    case 23: return &D::a_conto;
    case 24: return &D::fribil;
    case 25: return &D::b_indkomst;
    case 26: return &D::b_indk_ejam;
    case 27: return &D::saerlig_indkomst;
    case 28: return &D::kostlogi;
    case 29: return &D::kilometer;
    case 30: return &D::rejse;
    default: return nullptr;
    }
}

// The amount member of a line cell; null for the others.
double CTillaegFradragData::*LinjeMedlem(int code)
{
    switch (code)
    {
    case kLinjeAntal: return &CTillaegFradragData::antal;
    case kLinjeSats: return &CTillaegFradragData::sats;
    case kLinjeTotal: return &CTillaegFradragData::total;
    default: return nullptr;
    }
}

bool* Flag(int code, CTillaegFradragData& l)
{
    // The pointer goes straight into the line given, so it is valid only as long as that line.
    // GemVaerdi takes null to mean that the code is no check box. Code 34 is stored in bKunTotal,
    // whereas VisTekst shows it from the amounts through KunBeloeb.
    switch (code)
    {
    case 34: return &l.bKunTotal;
    case 36: return &l.bPens;
    case 37: return &l.bAmbi;
    case 38: return &l.bSH;
    case 39: return &l.bFerie;
    case 40: return &l.bSygedagp;
    case 41: return &l.bATP;
    case 42: return &l.bFritvalg;
    default: return nullptr;
    }
}

std::string Dato(const platform::CDateTime& d)
{
    // A date of zero or below counts as not set and shows as an empty text.
    return d.GetOleDate() > 0 ? SkaermDato(d) : std::string();
}

std::string Heltal(double x)
{
    char buffer[32];
    // The cast cuts the decimals towards zero, so 38.7 becomes "38". A caller that wants rounding
    // must do it first, as NormaliserTekst does.
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(x));
    return buffer;
}

} // namespace

std::string ListeTekst(int code)
{
    return code >= 0 && code <= kSidsteKolonne ? kKolonner[code].liste : "";
}

std::string Overskrift(int code, int line)
{
    // Codes outside both tables leave k null and give an empty caption. In the line table the
    // first code is subtracted: code 33 reads entry 2, "Sats". Any line other than 0 gives the
    // second caption line.
    const Kolonne* k = nullptr;
    if (code >= 0 && code <= kSidsteKolonne)
        k = &kKolonner[code];
    else if (code >= kLinjeTekst && code <= 42)
        k = &kLinjeKolonner[code - kLinjeTekst];
    if (!k)
        return {};
    return line == 0 ? k->linje0 : k->linje1;
}

int Bredde(int code, int kind)
{
    if (code >= 0 && code <= kSidsteKolonne)
        return kKolonner[code].bredde;
    if (code >= kLinjeTekst && code <= 42)
        return kLinjeKolonner[code - kLinjeTekst].bredde;
    // Buttons have no table entry. The "Egen" boxes 80-83 end in the default and get 50 when the
    // caller passes kCheck as the kind.
    switch (code)
    {
    case kLaasOp: return 50;
    case kSlet: return 40;
    case kNytTillaeg: return 130;
    case kHentArkiv: return 110;
    default: return kind == kCheck ? 50 : 0;
    }
}

bool VenstreStillet(int code)
{
    return (code >= 0 && code <= 6) || code == kLinjeTekst;
}

std::string KnapTekst(int code)
{
    switch (code)
    {
    case kLaasOp: return "Lås op";
    case kSlet: return "Slet";
    case kNytTillaeg: return "Nyt tillæg/fradrag";
    case kHentArkiv: return "Hent fra arkiv...";
    default: return {};
    }
}

std::string KodeNavn(int kode)
{
    switch (kode)
    {
    case 1: return "Tillæg før skat";
    case 2: return "Fradrag før skat";
    case 3: return "Tillæg efter skat";
    case 4: return "Fradrag efter skat";
    default: return {};
    }
}

std::string SorteringTekst(int order)
{
    return order >= 0 && order < kSorteringer ? kSortTekst[order] : "";
}

std::string SorteringSql(int order)
{
    return order >= 0 && order < kSorteringer ? kSortSql[order] : "";
}

bool ErLaastKode(int code)
{
    return (code >= 0 && code <= 2) || (code >= 4 && code <= 12);
}

bool HarBeloebsfelt(const std::vector<int>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [](int c) { return c == 3 || c >= 7; });
}

int OverskriftHoejde(int frameHeight, bool linjer)
{
    // A frame of 60 gives 30. A frame of 15 gives 7, which the lower limit raises to 10.
    const int top = frameHeight > 99 ? (linjer ? 123 : 88) : frameHeight / 2;
    return std::max(10, top);
}

bool KunBeloeb(const CTillaegFradragData& line)
{
    // A line with only a total of 250 is amount-only: VisTekst then locks antal and sats and opens
    // the total. A new line with three zeros is not, so there antal and sats are open and the
    // total is locked.
    return line.antal == 0.0 && line.sats == 0.0 && line.total != 0.0;
}

std::string VisTekst(int code, const CMedarbejderData* record, const CTillaegFradragData* line,
                     bool& readOnly)
{
    CBeloebFormat bf;
    // Buttons come first because their text needs neither record nor line, and both may be null
    // here.
    if (code >= kLaasOp && code <= kHentArkiv)
        return KnapTekst(code);
    if (record && (code <= kSidsteKolonne || (code >= kEgenFoerst && code <= kEgenSidst)))
    {
        CMedarbejderData& m = const_cast<CMedarbejderData&>(*record);
        switch (code)
        {
        case 0: return numre::FormatCprNr(m.cpr_nr);
        case 1: return m.medarbnr;
        case 2: return m.navn;
        case 3: return m.mailadr;
        case 4: return Dato(m.startdato);
        case 5: return Dato(m.slutdato);
        case 6: return Dato(m.dispdato);
        case 7: return Heltal(m.traekprocent);
        case 8: return bf.Format(m.frikort_rest_sidste_periode);
        case 9:
        case 10:
        case 11:
        case 12: return bf.FormatNoDecimals(m.*Medlem(code));
        default: break;
        }
        // The boxes 80-83 map to codes 13-16: 81 - 80 + 13 = 14, the individual SH percentage. A
        // box has no stored state of its own; it is ticked when that rate is not zero.
        if (code >= kEgenFoerst)
            return m.*Medlem(code - kEgenFoerst + 13) != 0.0 ? "1" : "0";
        const double value = m.*Medlem(code);
        // An individual rate of zero means that the box before it is unticked, and its amount
        // field is locked. For the ATP hours and the garnishment percentage the record itself
        // decides.
        if (code >= 13 && code <= 16)
            readOnly = value == 0.0;
        else if (code == kAtpTimer)
            readOnly = m.brugtimer;
        else if (code == kLoenindeholdelse)
            readOnly = !m.HarLoenindeholdelse();
        return bf.Format(value);
    }
    if (line && code >= kLinjeTekst && code <= 42)
    {
        // Flag wants a line it may change, because GemVaerdi writes through its result. Here the
        // result is only read.
        CTillaegFradragData& l = const_cast<CTillaegFradragData&>(*line);
        const bool kun = KunBeloeb(l);
        switch (code)
        {
        case kLinjeTekst: return l.text;
        case kLinjeAntal: readOnly = kun; return bf.Format(l.antal);
        case kLinjeSats: readOnly = kun; return bf.Format(l.sats);
        case kKunBeloeb: return kun ? "1" : "0";
        case kLinjeTotal: readOnly = !kun; return bf.Format(l.total);
        // Pension, AMB, sick pay and ATP hours can be changed only on an addition before tax, kind
        // 1. SH, holiday pay and the free-choice box, which reach the default, are open for kind 2
        // as well, a deduction before tax.
        case 36:
        case 37:
        case 40:
        case 41: readOnly = l.kode != 1; break;
        default: readOnly = l.kode != 1 && l.kode != 2; break;
        }
        // Only codes 36-42 get this far, and Flag has a member for each of them, so its result can
        // be used without a null test.
        return *Flag(code, l) ? "1" : "0";
    }
    return {};
}

std::optional<SkaermFelt> Felt(int code)
{
    // The tax card (7-12) is only shown here; it is typed on its own page.
    if (code >= 13 && code <= kSidsteKolonne)
    {
        // The pay rules are asked first. A member they have no field for is looked up on the
        // tax-card page instead.
        if (auto felt = CLoenRegler::FeltFor(Medlem(code)))
            return felt;
        return CSkattekortSide::FeltFor(Medlem(code));
    }
    // The positions 0, 1 and 2 are taken as antal, sats and total, so this depends on the order in
    // which LinjeFelter returns its fields.
    const auto linje = CTFSideRegler::LinjeFelter();
    switch (code)
    {
    case kLinjeAntal: return linje[0];
    case kLinjeSats: return linje[1];
    case kLinjeTotal: return linje[2];
    default: return std::nullopt;
    }
}

std::optional<std::string> Afvisning(int code, const std::string& text)
{
    // A code without a field gives no message, which a caller cannot tell from an accepted text.
    const auto felt = Felt(code);
    return felt ? felt->Kontroller(text) : std::nullopt;
}

std::optional<double> Tal(int code, const std::string& text)
{
    const auto felt = Felt(code);
    return felt ? felt->art.Tal(text) : std::nullopt;
}

void GemVaerdi(int code, const std::string& text, bool checked, CMedarbejderData* record,
               CTillaegFradragData* line)
{
    // A number is read by the field the pay view has for it; a text that field refuses
    // keeps the stored value. The tax-card cells (7-12) only show the card: storing their
    // rounded text would cut the stored decimals.
    const std::optional<double> tal = Tal(code, text);
    // Record and line are handled independently, and a null pointer simply skips its part. A code
    // that matches no branch leaves both unchanged.
    if (record)
    {
        if (code == 3)
            record->mailadr = text;
        else if (tal && code >= 13 && code <= kSidsteKolonne)
            record->*Medlem(code) = *tal;
    }
    if (line)
    {
        if (code == kLinjeTekst)
            line->text = text;
        else if (double CTillaegFradragData::*member = LinjeMedlem(code))
        {
            // A refused number ends here with the old amount kept. It does not go on to the flag
            // branch, since the code has already been recognised as an amount.
            if (tal)
                line->*member = *tal;
        }
        else if (bool* flag = Flag(code, *line))
            *flag = checked;
    }
}

std::string NormaliserTekst(int code, const std::string& text)
{
    CBeloebFormat bf;
    // Adding 0.5 and taking the floor rounds to the nearest whole number, because Heltal alone
    // would cut: 38.6 becomes 39.1 and then "39".
    if (code == 7)
        return Heltal(std::floor(bf.Parse(text) + 0.5));
    // The card's deductions are read and shown without decimals, the same form VisTekst gives
    // them.
    if (code >= 9 && code <= 12)
        return bf.FormatNoDecimals(bf.ParseWhole(text));
    if (code == 8)
        return bf.Format(bf.Parse(text));
    // A text the field refuses stays as typed.
    const std::optional<double> tal = Tal(code, text);
    return tal ? bf.Format(*tal) : text;
}

} // namespace arkfelt
