/*
 * Turns one value from an import file into a field of the employee's pay row or extra row, chosen
 * by the value's kind number. Skriv looks the kind up in four tables of member pointers, one for
 * each field type, and falls back to a switch for kinds that need a choice, a date or a
 * calculation. TekstLaengde uses the same text table to find the column a text ends in, so its
 * limit and the write concern the same field. Choices by name or number go through small helpers,
 * and for most of them an unknown value leaves the field as it was.
 */
#include "payentry/ImportStamdata.h"

#include "data/CFirmaSettings.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/MedarbejdereColumns.h"
#include "employees/CTillaegFradragTabel.h"
#include "payentry/CImportFil.h"

#include "platform/Text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>

using M = CMedarbejderData;

namespace importstamdata
{

namespace
{

struct TekstKolonne
{
    int kind;
    std::string M::*member;
};

// A kind may stand in only one of the four tables and not in the switch as well: Skriv returns at
// the first hit, so a second entry would never be reached. A text kind added here also gets its
// length from TekstLaengde.
const TekstKolonne kTekster[] = {
    {2, &M::medarbnr},           {21, &M::besked},          {24, &M::navn},
    {25, &M::adresse1},          {26, &M::adresse2},        {27, &M::postnr_by},
    {28, &M::mailadr},           {29, &M::tlf},             {30, &M::reg_nr},
    {31, &M::bankkonti},         {37, &M::stilling},        {45, &M::amp_bank},
    {53, &M::dagptxt},           {55, &M::kapital_bank},    {60, &M::pens_bank},
    {65, &M::pens_reg_nr},       {66, &M::pens_bankkonti},  {69, &M::kapital_reg_nr},
    {70, &M::kapital_bankkonti}, {73, &M::amp_reg_nr},      {74, &M::amp_bankkonti},
};

struct BeloebKolonne
{
    int kind;
    double M::*member;
};

const BeloebKolonne kBeloeb[] = {
    {19, &M::kilometer},           {20, &M::atp_aud_timer},       {22, &M::fast_lon},
    {23, &M::antal_timer},         {32, &M::b_indkomst},          {48, &M::amp_egen_pct},
    {49, &M::amp_firma_pct},       {52, &M::dagpenge},            {58, &M::kapital_egen_pct},
    {59, &M::kapital_firma_pct},   {63, &M::pens_egen_pct},       {64, &M::pens_firma_pct},
    {67, &M::pens_eget_beloeb},    {68, &M::pens_firma_beloeb},   {71, &M::kapital_eget_beloeb},
    {72, &M::kapital_firma_beloeb}, {75, &M::amp_eget_beloeb},    {76, &M::amp_firma_beloeb},
};

struct FlagKolonne
{
    int kind;
    bool M::*member;
};

const FlagKolonne kFlag[] = {
    {39, &M::brug_sidste_dato}, {40, &M::brugdisp},        {42, &M::ferieregnskab_paa_loenafr},
    {47, &M::vis_ampnavn},      {57, &M::vis_kapitalnavn}, {62, &M::vis_andennavn},
};

// Apart from the amounts because a member pointer carries its field's type: these fields are
// single bytes and need a conversion from double.
struct AntalKolonne
{
    int kind;
    std::uint8_t M::*member;
};

const AntalKolonne kAntal[] = {
    {78, &M::antal_md_fradrag},
    {79, &M::antal_14dage_fradrag},
    {80, &M::antal_uge_fradrag},
    {81, &M::antal_dag_fradrag},
};

/// A choice by number or by name: the position (from 1) of the first name that equals the
/// value in any letter case, or the number the value converts to; 0 for neither.
int VaelgNavn(const std::string& value, std::initializer_list<const char*> navne)
{
    int valg = 0;
    int nr = 1;
    for (const char* navn : navne)
    {
        if (platform::text::EqualsNoCase(value, navn))
            valg = nr;
        ++nr;
    }
    // A name goes before a number, which matters for names that begin with digits: "14 dage" is
    // the second name and gives 2, while its leading 14 would be out of range.
    if (valg != 0)
        return valg;
    // After the loop nr is one more than the number of names, so with four names 1 to 4 are
    // accepted. Text without a leading number converts to 0 and is refused.
    const int tal = std::atoi(value.c_str());
    return tal >= 1 && tal < nr ? tal : 0;
}

// Three readings are tried and a later one replaces an earlier: name, "0", then position. In a
// list with ids 7 and 3, the value "2" gives 3, the id of the second entry and not the position. A
// value that begins with a number within the list is taken as a position even when it equals a
// name.
template <class T>
std::optional<int> VaelgIListe(const std::string& value, const T& liste)
{
    std::optional<int> valg;
    for (const auto& entry : liste)
        if (platform::text::EqualsNoCase(entry->navn, value))
            valg = entry->id;
    if (value == "0")
        valg = -1;
    const int n = std::atoi(value.c_str());
    if (n >= 1 && static_cast<std::size_t>(n) <= liste.size())
        valg = liste[static_cast<std::size_t>(n) - 1]->id;
    return valg;
}

// Unlike the other choices this has no "unknown" result: "Intet", an empty text and an
// unrecognised name all give 0, and the caller stores it.
int PensionKode(const std::string& value)
{
    int kode = 0;
    const int tal = std::atoi(value.c_str());
    const char* const navne[] = {"Intet", "PensionDanmark", "Danica", "Industriens", "Nordea"};
    for (int i = 1; i <= 4; ++i)
        if (tal == i || platform::text::EqualsNoCase(value, navne[i]))
            kode = i;
    return kode;
}

} // namespace

std::optional<int> VaelgNummer(int kind, const std::string& value, const CFirmaSettings* firma)
{
    if (firma == nullptr)
        return std::nullopt;
    // Each kind other than 33 is looked up among the staff groups, so callers must pass 33 or 34
    // only.
    return kind == 33 ? VaelgIListe(value, firma->afdelinger)
                      : VaelgIListe(value, firma->persgrupper);
}

bool ErTekstVaerdi(int kind)
{
    const ImportKlasse klasse = importfil::Klasse(kind);
    // Kinds below 2 are false whatever their class.
    return kind >= 2 && (klasse == ImportKlasse::Tekst || klasse == ImportKlasse::TrimmetTekst);
}

long TekstLaengde(int kind)
{
    // The text of an addition/deduction line.
    if (kind == 8)
        return CTillaegFradragTabel::GetTekstLaengde("text");
    // Goes from kind to member pointer and from there to the column declared for that member. A
    // kind outside the table ends at 0, which means no limit to check.
    for (const TekstKolonne& k : kTekster)
        if (k.kind == kind)
            for (const auto& kolonne : medarbejdere::kColumns)
                if (kolonne.member == tabelkolonner::Member<M>(k.member))
                    return medarbejdere::IsPacked(kolonne)
                               ? 0
                               : tabelkolonner::TekstLaengde(kolonne.field);
    return 0;
}

void Skriv(int kind, const Vaerdi& v, const CFirmaSettings* firma, M& m,
           CMedarbejdereExtraData& extra)
{
    for (const TekstKolonne& k : kTekster)
        if (k.kind == kind)
        {
            m.*k.member = v.tekst;
            return;
        }
    for (const BeloebKolonne& k : kBeloeb)
        if (k.kind == kind)
        {
            m.*k.member = v.tal;
            return;
        }
    for (const FlagKolonne& k : kFlag)
        if (k.kind == kind)
        {
            m.*k.member = v.tal != 0.0;
            return;
        }
    for (const AntalKolonne& k : kAntal)
        if (k.kind == kind)
        {
            // The whole-file check has kept counts within 0-255.
            m.*k.member = static_cast<std::uint8_t>(std::trunc(v.tal));
            return;
        }
    switch (kind)
    {
    case 33:
    case 34:
        // A value that names nothing leaves the department or group unchanged; "0" is a hit and
        // stores -1.
        if (const std::optional<int> nr = VaelgNummer(kind, v.tekst, firma))
            (kind == 33 ? m.afdeling : m.persgrp) = *nr;
        break;
    case 35:
        // The choice counts from 1 and the field from 0: "Uge" or "3" gives 3 and stores 2. A
        // choice of 0 skips the assignment, so it can't store -1.
        if (const int valg = VaelgNavn(v.tekst, {"Måned", "14 dage", "Uge", "Løsarbejder"}))
            m.afloen_periode = valg - 1;
        break;
    case 36:
        if (const int valg =
                VaelgNavn(v.tekst, {"Fastlønnet", "Timelønnet", "Akkordlønnet", "Direktør"}))
            m.afloen_form = valg - 1;
        break;
    case 38:
        if (const int valg = VaelgNavn(v.tekst, {"HTML", "ren tekst"}))
            m.mailrentekst = valg == 2;
        break;
    case 41:
        if (platform::text::EqualsNoCase(v.tekst, "feriekonto"))
            extra.feriepengeUdbetaler = "33088566";
        else if (platform::text::EqualsNoCase(v.tekst, "feriekort"))
            extra.feriepengeUdbetaler = "egen";
        break;
    case 43: m.ansatdato = v.dato; break;
    case 44: m.ophoerdato = v.dato; break;
    case 46: m.amp_indberet_format = PensionKode(v.tekst); break;
    case 56: m.kapital_indberet_format = PensionKode(v.tekst); break;
    case 61: m.pens_indberet_format = PensionKode(v.tekst); break;
    case 50: m.ndagp = static_cast<int>(std::trunc(v.tal)); break;
    case 51:
        // Only what lies beyond the first line's whole days is stored: a total of 12 with 5 on the
        // first line gives 7.
        m.ndagp_til_dato = static_cast<int>(std::trunc(v.tal)) -
                           static_cast<int>(v.ndagpFoerste);
        break;
    case 77: m.hoejtraekpct = static_cast<int>(std::trunc(v.tal)); break;
    default: break;
    }
}

} // namespace importstamdata
