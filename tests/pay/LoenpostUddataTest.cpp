// The four lists built from the pay record, compared whole with their stored form: the
// change list's fields, the web export of one employee, the printout catalogue and the
// period roll-over. A record with a different value in every member shows a field that
// moves, changes kind or goes missing. MV_SKRIV_GOLDEN=1 writes the stored forms anew.

#include "bookkeeping/CWebEksport.h"
#include "common/Golden.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CFirmaSettings.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettings.h"
#include "data/MedarbejderPacking.h"
#include "data/MedarbejdereColumns.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/RollTilDato.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "pay/AendringsFelter.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Text.h"
#include "print/CSelvudKatalog.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::CDateTime;

namespace
{

using D = CMedarbejderData;

using testsupport::CompareWithGolden;

// The members that are neither a stored column nor packed into one.
constexpr double D::*kTilDato[] = {&D::udbetaling_til_dato, &D::ferie_lon_til_dato,
    &D::a_indkomst_til_dato, &D::a_skat_til_dato, &D::b_indkomst_til_dato, &D::atp_til_dato,
    &D::feriepenge_til_dato, &D::sh_til_dato, &D::sh_beskat_til_dato,
    &D::tillaeg_efter_skat_til_dato, &D::koersel_til_dato, &D::kilometer_til_dato,
    &D::fradrag_efter_skat_til_dato, &D::kapitalpension_til_dato, &D::pens_til_dato,
    &D::timer_til_dato, &D::jubigrat_til_dato, &D::fratraed_godtg_til_dato, &D::ambi_til_dato,
    &D::amp_til_dato, &D::saerlig_indkomst_til_dato, &D::kostlogi_til_dato, &D::bestyr_til_dato,
    &D::ejambi_til_dato, &D::feriepes_til_dato, &D::mp_til_dato, &D::mpf_til_dato,
    &D::mpsyg_til_dato, &D::fribil_til_dato, &D::lonindhold_til_dato, &D::fv_til_dato,
    &D::fv_beskat_til_dato, &D::fritlf_til_dato, &D::multimedie_til_dato, &D::sundhed_til_dato,
    &D::atp_kvartal};

// The members packed into the pension company, flag set, pension share and composite
// columns, with amounts that fit their packed fields.
constexpr double D::*kPakkedeBeloeb[] = {&D::fv_til_pens_pct, &D::fv_saldo_til_pens_beloeb,
    &D::fv_til_pens_periode, &D::sh_til_pens_pct, &D::sh_saldo_til_pens_beloeb,
    &D::sh_til_pens_periode, &D::feriefridageOpsparPct, &D::feriefridagePrAar,
    &D::feriefridageSaldoDage, &D::feriefridageSaldoBeloeb, &D::feriefridageOpskrivDage,
    &D::feriefridageOpskrivBeloeb, &D::feriefridageAfholdDage, &D::feriefridageAfholdSats,
    &D::feriefridageUdbetalDage, &D::feriefridageUdbetalSats};
// The order of this list and the two above it decides both the value FyldtPost gives a member and
// the number Udskrift labels it with. A member put in or taken out shifts the ones after it, so
// the stored forms then change on many lines at once.
constexpr int D::*kPakkedeTal[] = {&D::pens_indberet_format, &D::kapital_indberet_format,
    &D::amp_indberet_format, &D::fv_til_pens_ordning, &D::sh_til_pens_ordning,
    &D::indkomsttype};

/// A pay row with a value of its own in every member.
D FyldtPost()
{
    D d;
    int n = 0;
    // The running number n steps for every column, also for a packed one, which holds
    // std::monostate and matches no branch below. A new column therefore shifts the values of all
    // columns after it and of the lists that go on counting from n.
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
    {
        ++n;
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // The value follows from n and the member's type. Column 13 gives the text "T13",
                // the date 14-02-2024 (month 1 + 13 % 12, day 1 + 13 % 28), false, the int 13, the
                // small int 6 or the amount 1013.25. The day never passes 28, so the date exists
                // in every month.
                if constexpr (std::is_same_v<M, std::string D::*>)
                    d.*member = std::string("T") + std::to_string(n);
                else if constexpr (std::is_same_v<M, CDateTime D::*>)
                    d.*member = CDateTime(2024, 1 + n % 12, 1 + n % 28);
                else if constexpr (std::is_same_v<M, bool D::*>)
                    d.*member = n % 2 == 0;
                else if constexpr (std::is_same_v<M, int D::*>)
                    d.*member = n % 90;
                else if constexpr (std::is_same_v<M, std::uint8_t D::*>)
                    d.*member = static_cast<std::uint8_t>(n % 7);
                else if constexpr (std::is_same_v<M, double D::*>)
                    d.*member = 1000.0 + n + 0.25;
            },
            column.member);
    }
    // These members need a fixed content and are set after the loop, which would otherwise
    // overwrite them. The export test asks for company kSeA, so the row must carry that number and
    // not a generated text.
    d.cpr_nr = "0101801235";
    d.se_nr = testsupport::kSeA;
    d.nyeste = true;
    d.afloen_periode = 1;
    d.afloen_form = 2;
    d.dagptxt = "Dagpenge 1.+ 2. ledighedsdag";
    d.off_rest = 0.005;
    d.landkode = "";
    // n goes on from the last column, so no two of these amounts are alike, and the base 5000 with
    // its half keeps them apart from the column amounts, which end in .25.
    for (double D::*m : kTilDato)
        d.*m = 5000.0 + (++n) + 0.5;
    // The remainder keeps the amounts between 10.25 and 89.25. The list has 16 members, fewer than
    // the 80 steps before a value comes again, so they still differ from one another.
    for (double D::*m : kPakkedeBeloeb)
        d.*m = 10.0 + (++n % 80) + 0.25;
    // The values are 1, 2 and 3 in turn, never 0, so a number lost in packing cannot pass for a
    // stored one.
    for (int D::*m : kPakkedeTal)
        d.*m = 1 + (++n % 3);
    // bit runs on through both flag lists. The first list is false at every third step and the
    // second is true at every third, so neighbours that change places tend to show.
    int bit = 0;
    for (bool D::*m : kFritlfSundhedFlags)
        d.*m = (++bit % 3) != 0;
    for (bool D::*m : kKostlogiFribilFlags)
        d.*m = (++bit % 3) == 0;
    d.feriefridageBeregnFerieShFv = true;
    return d;
}

/// Every member of the row, one per line, by its column name or its own name.
std::string Udskrift(const D& d)
{
    // The stream's default of six significant digits would turn 12345.67 into 12345.7 and hide a
    // small change in an amount.
    std::ostringstream out;
    out.precision(12);
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
    {
        out << column.field.name << '=';
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // A packed column has no member of its own to print; what is packed into it comes
                // from the lists further down. Dates are written as their serial number, and a
                // std::uint8_t is cast because a stream would write it as a character.
                if constexpr (std::is_same_v<M, std::monostate>)
                    out << "(pakket)";
                else if constexpr (std::is_same_v<M, CDateTime D::*>)
                    out << (d.*member).GetOleDate();
                else if constexpr (std::is_same_v<M, std::uint8_t D::*>)
                    out << static_cast<int>(d.*member);
                else
                    out << d.*member;
            },
            column.member);
        out << '\n';
    }
    // Each list is numbered from 0 again, so a label such as til_dato3 means the fourth entry of
    // kTilDato.
    int i = 0;
    for (double D::*m : kTilDato)
        out << "til_dato" << i++ << '=' << d.*m << '\n';
    i = 0;
    for (double D::*m : kPakkedeBeloeb)
        out << "pakket_beloeb" << i++ << '=' << d.*m << '\n';
    i = 0;
    for (int D::*m : kPakkedeTal)
        out << "pakket_tal" << i++ << '=' << d.*m << '\n';
    i = 0;
    for (bool D::*m : kFritlfSundhedFlags)
        out << "fritlf_sundhed" << i++ << '=' << d.*m << '\n';
    i = 0;
    for (bool D::*m : kKostlogiFribilFlags)
        out << "kostlogi_fribil" << i++ << '=' << d.*m << '\n';
    out << "feriefridageBeregnFerieShFv=" << d.feriefridageBeregnFerieShFv << '\n';
    return out.str();
}

TEST(LoenpostUddata, TheRollOverOfAPeriodIsUnchanged)
{
    // RollTilDato changes the row in place and the whole row is printed afterwards, so a member it
    // should leave alone is checked as closely as one it moves.
    D d = FyldtPost();
    RollTilDato(d);
    CompareWithGolden("overfoersel.txt", Udskrift(d));
}

TEST(LoenpostUddata, TheChangeListFieldsAreUnchanged)
{
    const D m = FyldtPost();
    CMedarbejdereExtraData extra;
    extra.feriepengeUdbetaler = "FerieKonto";
    extra.betalteFerieDage = 12.5;
    const CAendringsliste::Kilde kilde{m, extra, true};
    std::ostringstream out;
    out.precision(12);
    for (const aendringsfelter::Felt& felt : aendringsfelter::Felter())
    {
        // The kind is written as its number, so reordering the enumerators changes the stored form
        // even when every caption and value stays the same.
        out << felt.caption << '|' << static_cast<int>(felt.art) << '|' << felt.kraeverExtra
            << '|';
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, CDateTime>)
                    out << v.GetOleDate();
                else
                    out << v;
            },
            felt.Laes(kilde));
        out << '\n';
    }
    CompareWithGolden("aendringsfelter.txt", out.str());
}

TEST(LoenpostUddata, ThePrintoutCatalogueIsUnchanged)
{
    const D last = FyldtPost();
    // The two rows start out equal and then part: each to-date amount is 1 higher in sum and
    // a_indkomst 7 higher. A column that takes its value from the wrong row then shows another
    // number.
    D sum = FyldtPost();
    for (double D::*m : kTilDato)
        sum.*m += 1.0;
    sum.a_indkomst += 7.0;
    CFirmaSettings firma("11111111");
    CSelvudKatalog katalog;
    katalog.SetFirma("Firma A/S", &firma);
    katalog.SetRowCount(3);
    std::ostringstream out;
    // The three flags stand together as digits: 101 is quoted, not right-aligned, totalled. Fields
    // are asked for by number from 0 up, so one that is inserted moves every line after it.
    for (int felt = 0; felt < CSelvudKatalog::kFeltAntal; ++felt)
        out << felt << '|' << CSelvudKatalog::GetCaption(felt) << '|'
            << CSelvudKatalog::GetColumnHeading(felt) << '|'
            << static_cast<int>(CSelvudKatalog::GetWidthClass(felt)) << '|'
            << CSelvudKatalog::IsQuoted(felt) << CSelvudKatalog::IsRightAligned(felt)
            << CSelvudKatalog::IsTotalled(felt) << '|'
            << katalog.GetColumnValue(felt, last, sum) << '\n';
    CompareWithGolden("udskriftskatalog.txt", out.str());
}

class LoenpostWebEksport : public testsupport::DatabaseTest
{
};

TEST_F(LoenpostWebEksport, TheExportOfAnEmployeeIsUnchanged)
{
    CVirksomhedsdataTabel(&m_db).CreateTable();
    CMedarbejdereTabel medarbejdere(&m_db);
    medarbejdere.CreateTable();
    CMedarbejdereExtraTabel(&m_db).CreateTable();
    CSkattekortTabel(&m_db).CreateTable();
    CFerieregnskabTabel(&m_db).CreateTable();
    CTillaegFradragTabel(&m_db).CreateTable();
    CTfStockTabel(&m_db).CreateTable();
    CFirmaData firma;
    firma.se_nr = testsupport::kSeA;
    firma.navn = "Bageren";
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    CSettings settings;
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>(testsupport::kSeA));
    // With the clock held at a fixed day, anything in the export that depends on today reads the
    // same on every run.
    platform::clock::Set(CDateTime(2025, 6, 15));

    D m = FyldtPost();
    // FyldtPost spreads its dates over 2024 without regard to each other. Zero dates leave the row
    // without a period, and the hiring date is set to a day before the fixed clock.
    m.startdato = CDateTime(0.0);
    m.slutdato = CDateTime(0.0);
    m.dispdato = CDateTime(0.0);
    m.ansatdato = CDateTime(2020, 8, 1);
    ASSERT_TRUE(medarbejdere.Save(m, true));
    CMedarbejdereExtraData extra;
    // The extra row belongs to the pay row by company and employee number, so both are taken over
    // from there.
    extra.se_nr = testsupport::kSeA;
    extra.cpr_nr = m.cpr_nr;
    extra.feriepengeUdbetaler = "FerieKonto";
    ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));

    std::string out;
    ASSERT_TRUE(CWebEksport(&m_db, settings).Build(testsupport::kSeA, out));
    const std::size_t start = out.find("<medarbejder>");
    const std::size_t end = out.find("</medarbejder>");
    // Both positions are checked before the cut, as substr throws when it starts at npos. The cut
    // ends where the closing tag begins, so that tag is not part of the element.
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string element = out.substr(start, end - start);
    // One element a line.
    std::string split;
    // A line ends after '>' only when an opening tag follows at once. <a><b>1</b><c>2</c></a>
    // becomes <a>, then <b>1</b>, then <c>2</c></a>: a closing tag stays on the line of what it
    // follows. The test on i + 2 keeps the look ahead inside the string.
    for (std::size_t i = 0; i < element.size(); ++i)
    {
        split += element[i];
        if (element[i] == '>' && i + 2 < element.size() && element[i + 1] == '<' &&
            element[i + 2] != '/')
            split += '\n';
    }
    CompareWithGolden("webeksport-medarbejder.txt", split + '\n');
}

} // namespace
