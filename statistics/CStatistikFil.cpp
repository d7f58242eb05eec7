/*
 * Builds the statistics file of a run as fixed-width text and writes it to disk. A builder reads
 * the run and its company, writes two opening records, goes through the spells twice, first for
 * the attribute records and then for the field values, and closes with two records that carry
 * counts. Text and errors gather in the builder's members, so one builder makes one file. A failed
 * read, missing employee information or a number too large refuses the whole file, while short
 * DISCO codes still give a file but with a message that it cannot be sent in.
 */
#include "statistics/CStatistikFil.h"

#include "data/SkriveFejl.h"
#include "statistics/CStatFelt.h"
#include "statistics/CStatistikSide.h"

#include "data/CSettingsExtraTabel.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FilBesked.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/TabelRows.h"
#include "data/Talfelter.h"
#include "data/Tekster.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Tekstfelt.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdint>

using platform::CDateTime;
namespace text = platform::text;

namespace
{

// Ends the records that carry no employee, and fills the P-number field when there is no number to
// give.
constexpr const char* kNul10 = "0000000000";

/// Right-aligned in width with leading zeros; a longer text keeps its first width
/// characters.
std::string Zeros(const std::string& s, std::size_t width)
{
    // With width 5, 123 becomes 00123 and 1234567 becomes 12345.
    return text::Tekstfelt(s, width, {.fyld = '0', .hoejre = true});
}

/// A text field of the record, left-aligned and filled with blanks.
std::string Felt(const std::string& s, std::size_t width)
{
    return text::Tekstfelt(s, width);
}

// An invalid date and the OLE date 0 both count as no date. They give eight zeros, so that the
// fields after it keep their positions.
std::string Dato(const CDateTime& date)
{
    if (!date.IsValid() || date.GetOleDate() == 0.0)
        return "00000000";
    return date.Format("%Y%m%d");
}

} // namespace

// Twelve characters with two decimals. The result is optional because a number too large for the
// field has no valid text; the caller must handle that and not shorten it.
std::optional<std::string> CStatistikFil::Decimal(double value)
{
    return text::Talfelt(value, 12, {.decimaler = 2});
}

// Gives hundredths in eleven characters with the sign last. An exact half goes to the lower
// number: 0.125 gives 12 with a plus, -0.125 gives 13 with a minus. The sign is passed on its own,
// which is why fabs removes it from the number.
std::optional<std::string> CStatistikFil::Hundrededele(double value)
{
    // The sign is the value's own, also for one that rounds to 0.
    return text::Talfelt(std::fabs(std::ceil(value * 100.0 - 0.5)), text::Negativ(value), 11,
                         {.fortegn = text::Fortegn::Efter});
}

namespace
{

// The comma is put in only when both lines have text, so a company with one address line gets no
// loose separator.
std::string Adresse(const CFirmaData& firma)
{
    std::string adresse = text::Trim(firma.adresse1);
    const std::string adresse2 = text::Trim(firma.adresse2);
    if (!adresse2.empty())
        adresse = adresse.empty() ? adresse2 : adresse + ", " + adresse2;
    return adresse;
}

// A postal code with anything but digits is dropped and becomes 0000, which keeps the field at
// four digits.
std::string Postnr(const CFirmaData& firma)
{
    std::string postnr;
    std::string by;
    tekster::SplitPostnrBy(firma.postnr_by, postnr, by);
    if (!tekster::IsDigits(postnr))
        postnr.clear();
    return Zeros(postnr, 4);
}

/// The company's code as stored, right-aligned with leading zeros in 5 characters.
std::string Kode5(const std::string& kode)
{
    return Zeros(kode, 5);
}

/// What one employee's records share.
struct Medarbejder
{
    std::string navn;
    std::string medarbnr;
    CStatistikData attributter;
    // The pay form and period come from the first pay row starting on or after the date of the
    // attributes, not from the current row that gives name and number.
    int afloenForm = 0;
    int afloenPeriode = 0;
};

// Makes one file. Text, record count, list of short codes and number errors gather in members that
// are not cleared, so Byg must be called only once per object.
class CBygger
{
public:
    CBygger(CLoenDatabase* database, int statid)
        : m_statid(statid), m_database(database), m_medarbejdere(database),
          m_statistik(database), m_statcpr(database), m_extra(database), m_sum(database)
    {
    }

    // Returns at the first failed read or refusal, with indhold empty; only the end of the method
    // hands over the text.
    CStatistikFil::Resultat Byg()
    {
        CStatistikFil::Resultat resultat;
        // Every failed read, also one a table passes over as a missing row, is kept here:
        // a file that leaves out or misstates what could not be read is not made.
        laesefejl::CKoersel koersel(m_database->GetDatabase());
        const bool run = CStatinfoTabel(m_database).FindById(m_statid, m_run);
        // Must come after the run is read, since the field lists are filled from it.
        FillStatistikKoder(m_koder, m_run);
        CVirksomhedsdataTabel virksomheder(m_database);
        const bool firma = run && virksomheder.ReadBySeNr(m_run.se_nr, &m_firma);
        if (!firma && koersel.Fejlet())
            return Laesefejl(koersel);
        // Runs before 2008 carry the ds_kode and no P-number; from 2008 the ds_kode field is zeros
        // and the P-number is written.
        m_gammel = m_run.aar < 2008;
        m_daKode = Zeros(text::Trim(m_firma.da_kode), 5);

        const std::string adresse = Adresse(m_firma);
        const std::string postnr = Postnr(m_firma);
        m_seNr = Felt(m_run.se_nr, 8);
        // The opening records take the company's address and postal code, and the count in the
        // closing records includes them.
        Record("00000000000000000000131" + m_seNr + "00" + Felt(m_firma.navn, 26)
               + Felt(adresse, 27) + postnr + kNul10);
        Record(m_seNr + "00" + (m_gammel ? Kode5(m_firma.ds_kode) : "00000")
               + Kode5(m_firma.da_kode) + "2" + Felt(m_firma.navn, 32) + Felt(adresse, 33)
               + postnr + kNul10);

        // Read once and used by both passes, so the attribute records and the value records cover
        // the same spells in the same order.
        bool komplet = true;
        const std::vector<CStatcprData> spells = m_statcpr.ReadAll(
            "select * from %s where statid = ? order by cpr_nr, slut", {m_statid}, &komplet);
        if (!komplet)
            return Laesefejl(koersel);
        // The first pass writes the type 3 records of all employees, the second the type 4
        // records. The employee is read again in each pass, as nothing is kept between them.
        for (int pass = 0; pass < 2; ++pass)
            for (const CStatcprData& spell : spells)
            {
                Medarbejder m;
                // False has three meanings, and the order of the tests below matters: a failed
                // read stops the file, a text in besked refuses it, and false alone leaves out
                // this spell only.
                const bool laest = ReadMedarbejder(spell, m, resultat.besked);
                // A row that could not be read is not a missing one: the employee is named.
                if (m_laesefejl || koersel.Fejlet())
                {
                    koersel.IkkeGjort(m.navn.empty() ? numre::FormatCprNr(spell.cpr_nr)
                                                     : numre::FormatCprNr(spell.cpr_nr) + "  "
                                                           + m.navn);
                    return Laesefejl(koersel);
                }
                if (!laest)
                {
                    if (!resultat.besked.empty())
                    {
                        resultat.udfald = CStatistikFil::Udfald::Afvist;
                        return resultat;
                    }
                    continue;
                }
                if (pass == 0)
                    WriteAttributter(spell, m);
                else
                    WriteFelter(spell, m);
                // Writing also reads: payslips, extracts and the employee's extra row. Those
                // failures show up only now, after records may have been added, and the return
                // leaves that text behind.
                if (m_laesefejl || koersel.Fejlet())
                {
                    koersel.IkkeGjort(numre::FormatCprNr(spell.cpr_nr) + "  " + m.navn);
                    return Laesefejl(koersel);
                }
            }

        // Numbers too large are noted while the records are written and tested once here, so an
        // oversized value does not stop the passes where it occurs.
        if (!m_tal.Fejl().empty())
        {
            resultat.udfald = CStatistikFil::Udfald::Afvist;
            resultat.besked = m_tal.Fejl();
            return resultat;
        }
        const std::string leverandoerNr = LeverandoerNr();
        if (koersel.Fejlet())
            return Laesefejl(koersel);
        // Taken before the closing records are added. With 2 opening and 10 employee records, the
        // type 7 record says 12 and the last record 14, which is the number of lines in the file.
        const int antal = m_antal;
        Record(m_seNr + "00" + (m_gammel ? Kode5(m_firma.ds_kode) : "00000")
               + m_daKode + "7" + text::Format("%09d", antal) + std::string(60, ' ') + kNul10);
        Record("99999999000000000000" "9" + text::Format("%09d", antal + 2) + leverandoerNr
               + "0001" "20221201" + Felt("Mirvandtal", 40) + kNul10);

        resultat.indhold = std::move(m_indhold);
        // The text is handed over in both cases; only the outcome and the message differ when
        // DISCO codes are too short.
        if (m_uden6Cifre.empty())
        {
            resultat.udfald = CStatistikFil::Udfald::Dannet;
            resultat.besked = "Statistikken er dannet, og kan nu indsendes!";
        }
        else
        {
            resultat.udfald = CStatistikFil::Udfald::ManglerDisco;
            resultat.besked =
                "Statistikken kan ikke indsendes. Følgende personer mangler 6-cifret DISCO-kode "
                "(3-, 4- eller 5-cifrede DISCO-koder accepteres ikke). Det kan være i et gammelt "
                "år, som ikke har noget med statistikken at gøre. Så check alle perioder for "
                "medarbejderen:\r\n"
                + m_uden6Cifre;
        }
        return resultat;
    }

private:
    /// A run whose rows could not all be read gives no file; the refusal names the
    /// employee that could not be read and the cause.
    CStatistikFil::Resultat Laesefejl(const laesefejl::CKoersel& koersel) const
    {
        CStatistikFil::Resultat resultat;
        resultat.udfald = CStatistikFil::Udfald::Afvist;
        resultat.besked = std::string("Statistikken kunne ikke dannes! ")
                          + CMedarbejdereTabel::kLaesefejl;
        // Without a named employee the failure came from the run, the company, the list of spells
        // or the supplier number, and the database's own reason is given instead.
        if (koersel.IkkeGjorte().empty())
            resultat.besked += "\n\nÅrsag:\n" + laesefejl::Aarsag(m_database->GetDatabase());
        else
            resultat.besked += koersel.Rapport("Medarbejderen, der ikke kunne læses");
        return resultat;
    }

    /// A record of fields already in the file's code page, each at its width.
    void Record(const std::string& record)
    {
        // Each record type adds up to 100 characters before the line end; type 4 is 21 + 15 + 10 +
        // 4 + 11 + 11 + 8 + 8 + 2 + 10. A field made wider must be made up for in the same record,
        // or everything after it moves.
        m_indhold += record + "\r\n";
        ++m_antal;
    }

    // A stored number is used only when it is exactly eight digits after trimming; otherwise the
    // standard number is taken. The last record has room for just eight characters.
    std::string LeverandoerNr()
    {
        std::string value;
        // A number that could not be read is seen by the run's check after this.
        if (!CSettingsExtraTabel(m_database).GetValue(CStatistikFil::kLeverandoerNrKey, value))
            return CStatistikFil::kStandardLeverandoerNr;
        value = text::Trim(value);
        return value.size() == 8 && tekster::IsDigits(value)
                   ? value
                   : CStatistikFil::kStandardLeverandoerNr;
    }

    /// The employee's name, number, attributes and pay form; false with a refusal in
    /// besked, or false alone when the spell is left out.
    bool ReadMedarbejder(const CStatcprData& spell, Medarbejder& m, std::string& besked)
    {
        // Only the row marked as the newest is read; -1 is how the database stores a true Yes/No
        // value.
        const bool current = tabelrows::ReadFirst(
            m_medarbejdere,
            m_medarbejdere.TableSql("select navn, medarbnr from %s where se_nr = ? and "
                                    "cpr_nr = ? and nyeste = -1"),
            {m_run.se_nr, spell.cpr_nr},
            [&] {
                const auto& rs = m_medarbejdere.Recordset();
                m.navn = rs.GetFieldValue("navn").AsText();
                m.medarbnr = rs.GetFieldValue("medarbnr").AsText();
            },
            false, &m_laesefejl);
        // No current row leaves besked empty, so the spell is left out without refusing the file.
        if (!current)
            return false;
        const std::string cpr = numre::FormatCprNr(spell.cpr_nr);
        // The attributes are looked up at startopr, the start derived from the pay data, and not
        // at the reported start, which can differ.
        if (!m_statistik.FindValidAt(m_run.se_nr, spell.cpr_nr, spell.startopr, m.attributter))
        {
            besked = text::Format(
                "Statistikken kunne ikke dannes! %s  %s mangler statistikoplysninger. De "
                "indføjes i Løn-vinduet under Statistik-fanebladet. Husk at indføje dem fra "
                "starten af året.",
                cpr.c_str(), m.navn.c_str());
            return false;
        }
        // From 2010 the run needs a DISCO-08 code. An empty one refuses the file here, while one
        // that is too short is only noted by WriteAttributter.
        if (m_run.aar >= 2010 && m.attributter.disco08.empty())
        {
            besked = text::Format(
                "Statistikken kunne ikke dannes! %s  %s mangler angivelse af arbejdsfunktion "
                "(DISCO) med koder gældende fra 2010. De indføjes i Løn-vinduet under "
                "Statistik-fanebladet. Husk at indføje dem fra starten af året.",
                cpr.c_str(), m.navn.c_str());
            return false;
        }
        // The pay form is searched from the date of the attributes. If no pay row starts on or
        // after it, the result is false without a message and the spell is left out.
        return tabelrows::ReadFirst(
            m_medarbejdere,
            m_medarbejdere.TableSql("select afloen_form, afloen_periode from %s where se_nr = ? "
                                    "and cpr_nr = ? and startdato >= ? order by startdato"),
            {m_run.se_nr, spell.cpr_nr, m.attributter.dato},
            [&] {
                const auto& rs = m_medarbejdere.Recordset();
                m.afloenForm = static_cast<int>(rs.GetFieldValue("afloen_form").AsLong());
                m.afloenPeriode = static_cast<int>(rs.GetFieldValue("afloen_periode").AsLong());
            },
            false, &m_laesefejl);
    }

    /// The first 21 characters of an employee record of the type.
    std::string Hoved(const Medarbejder& m, char type) const
    {
        // Five characters in either case, so that the header is 8 + 2 + 5 + 5 + 1 = 21 characters.
        const std::string ds =
            m_gammel ? Zeros(text::Trim(m.attributter.ds_kode), 5) : std::string("00000");
        return m_seNr + "00" + ds + m_daKode + type;
    }

    std::string MedarbNr(const Medarbejder& m) const
    {
        // Leading blanks are removed first so that the number starts at the field's first
        // position; the blanks that fill the 15 characters come after it.
        return Felt(text::TrimLeft(m.medarbnr), 15);
    }

    std::string PNummer(const Medarbejder& m) const
    {
        if (m_gammel || m.attributter.pnummer.empty())
            return kNul10;
        return text::Tekstfelt(m.attributter.pnummer, 10, {.fyld = '0'});
    }

    /// A type 3 decimal value of the employee, of the field named so; one too large
    /// refuses the file, naming the field.
    std::string Decimal(double value, const Medarbejder& m, CTalfelter::Indhold indhold,
                        const char* navn)
    {
        return m_tal.Felt(CStatistikFil::Decimal(value), 12, value, m.navn, indhold, navn);
    }

    /// A type 4 value of the employee, an amount or a count of the statistics field felt;
    /// one too large refuses the file, naming the field.
    std::string Hundrededele(double value, bool beloeb, const CStatFelt& felt,
                             const CStatcprData& spell, const Medarbejder& m)
    {
        return m_tal.Felt(CStatistikFil::Hundrededele(value), 11, value,
                          numre::FormatCprNr(spell.cpr_nr) + "  " + m.navn,
                          beloeb ? CTalfelter::Indhold::Beloeb : CTalfelter::Indhold::Antal,
                          text::Format("%04d %s", felt.nummer, felt.tekst.c_str()));
    }

    // The attribute's own value is used unless it is 3 and the attributes date from before 2024.
    // Then the employee's extra row decides, with the codes swapped: 1 there becomes 2 here, 2
    // becomes 1, and any other value 3.
    int StoreBededag(const CStatcprData& spell, const Medarbejder& m)
    {
        const CStatistikData& a = m.attributter;
        if (a.dato.GetYear() >= 2024 || a.stbededag != 3)
            return a.stbededag;
        // Without a current extra row the employee has no choice of their own (3); one that
        // could not be read stops the file after this employee.
        CMedarbejdereExtraData extra;
        if (!m_extra.ReadCurrent(m_run.se_nr, spell.cpr_nr, extra))
            return 3;
        return extra.storeBededag == 1 ? 2 : extra.storeBededag == 2 ? 1 : 3;
    }

    // Writes one type 3 record per attribute: a four-digit code, a value of twelve characters and
    // a date. Attributes without a date of their own get zeros there, and some are left out when
    // their value is 0.
    void WriteAttributter(const CStatcprData& spell, const Medarbejder& m)
    {
        const CStatistikData& a = m.attributter;
        const std::string hoved = Hoved(m, '3') + MedarbNr(m) + Felt(spell.cpr_nr, 10);
        // The dates here are the reported start and slut, which may differ from the derived dates
        // used to look up the attributes.
        const std::string slut = Dato(spell.start) + Dato(spell.slut) + "0000" + PNummer(m);
        auto write = [&](const char* kode, const std::string& value, const std::string& dato) {
            Record(hoved + kode + value + dato + slut);
        };
        const std::string ingen = "00000000";
        write("0100", spell.ansatpaatid ? "000000000002" : "000000000001", Dato(spell.ansatdato));
        write("0200", text::Format("%.12d", a.vilkaar), Dato(spell.dato200));
        // The code sets overlap: runs up to 2009 can carry only 0300, runs of 2010 and 2011 both
        // 0300 and 0350, and later runs only 0350.
        if (m_run.aar <= 2011 && !a.disco.empty())
            write("0300", Zeros(text::Trim(a.disco), 12), Dato(spell.dato300));
        if (m_run.aar >= 2010)
        {
            // In twelve right-aligned characters a six-digit code starts at index 6: 123456
            // becomes 000000123456 and has 1 there, while 12345 becomes 000000012345 and has 0, so
            // its employee is listed.
            const std::string disco08 = Zeros(text::Trim(a.disco08), 12);
            write("0350", disco08, Dato(spell.dato300));
            // Fewer than six digits, or a leading 0: not a valid DISCO-08 code.
            if (disco08[6] == '0')
                m_uden6Cifre += numre::FormatCprNr(spell.cpr_nr) + "\r\n";
        }
        write("0400", text::Format("%.12d", a.jobstatus), Dato(spell.dato400));
        // Weekly hours are written only for pay form 0, and only when they have been filled in.
        if (m.afloenForm == 0 && a.normaluge != 0.0)
            write("0600",
                  Decimal(a.normaluge, m, CTalfelter::Indhold::Antal, CStatistikSide::kNormaluge),
                  ingen);
        if (a.feriedageaar != 0.0)
            write("0610",
                  Decimal(a.feriedageaar, m, CTalfelter::Indhold::Antal,
                          CStatistikSide::kFeriedage),
                  ingen);
        if (a.saerligfpct != 0.0)
            write("0620",
                  Decimal(a.saerligfpct, m, CTalfelter::Indhold::Procentsats,
                          CStatistikSide::kSaerligfLabel),
                  ingen);
        if (m_run.aar >= 2024)
            write("0630", text::Format("%.12d", StoreBededag(spell, m)), ingen);
        // The stored period counts from 0 and the file's from 1, so 0 is written as 1.
        write("0700", text::Format("%.12d", m.afloenPeriode + 1), ingen);
        write("0800", text::Format("%.12d", spell.aflform), ingen);
    }

    // Writes one type 4 record for each field whose amount or count is not 0. Both halves go into
    // the same record wherever they stand in the list.
    void WriteFelter(const CStatcprData& spell, const Medarbejder& m)
    {
        // The failure is only noted here; Byg tests the flag after the call and gives up the file,
        // so the records written from incomplete sums are not used.
        if (!SumStatistikKoder(m_koder, m_run, spell, m_sum))
            m_laesefejl = true;
        // The spell's pay form picks the list. Its vaerdier and felter run in parallel: felter[i]
        // describes vaerdier[i], so the two must be kept in the same order.
        const CStatFeltListe& liste = m_koder.ListeFor(spell.aflform);
        const std::vector<CStatrecData>& v = liste.vaerdier;
        const std::string hoved = Hoved(m, '4') + MedarbNr(m) + Felt(spell.cpr_nr, 10);
        const std::string slut = Dato(spell.start) + Dato(spell.slut) + "00" + PNummer(m);
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            if (v[i].ialt == 0.0)
                continue;
            // An amount and a count of one field share a record.
            bool written = false;
            // With a field's amount at position 0 and its count at position 3, both are written at
            // 0 and position 3 is skipped. A partner whose total is 0 wrote nothing, so it does
            // not hold this value back.
            for (std::size_t j = 0; j < i && !written; ++j)
                written = v[j].felt == v[i].felt && v[j].ialt != 0.0 && v[j].beloeb != v[i].beloeb;
            if (written)
                continue;
            // A missing half is written as zero, ten digits and a plus, the same eleven characters
            // as a value from Hundrededele.
            std::string antal = "0000000000+";
            std::string beloeb = antal;
            (v[i].beloeb ? beloeb : antal) =
                Hundrededele(v[i].ialt, v[i].beloeb, *liste.felter[i], spell, m);
            // Only later positions are searched, since a partner further up would already have
            // ended this round.
            for (std::size_t j = i + 1; j < v.size(); ++j)
                if (v[j].felt == v[i].felt && v[j].ialt != 0.0 && v[j].beloeb != v[i].beloeb)
                    (v[j].beloeb ? beloeb : antal) =
                        Hundrededele(v[j].ialt, v[j].beloeb, *liste.felter[j], spell, m);
            Record(hoved + text::Format("%04d", v[i].felt) + antal + beloeb + slut);
        }
    }

    int m_statid;
    CLoenDatabase* m_database;
    CMedarbejdereTabel m_medarbejdere;
    CStatistikTabel m_statistik;
    CStatcprTabel m_statcpr;
    CMedarbejdereExtraTabel m_extra;
    CStatSumTabeller m_sum;
    CStatinfoData m_run;
    CFirmaData m_firma;
    CStatistikKoder m_koder;
    bool m_gammel = false;
    std::string m_daKode;
    /// The run's SE number as its field holds it.
    std::string m_seNr;
    // The records so far, each with its line end. Byg moves it into the result only when the file
    // was not refused.
    std::string m_indhold;
    // CPR numbers, one per line, whose DISCO-08 code has fewer than six digits. Not empty means
    // that the outcome is ManglerDisco.
    std::string m_uden6Cifre;
    int m_antal = 0;
    // Set by the reads of pay rows and by incomplete sums. Byg tests it together with the run's
    // own check, both after reading an employee and after writing the records.
    bool m_laesefejl = false;
    CTalfelter m_tal;
};

} // namespace

CStatistikFil::CStatistikFil(CLoenDatabase* database) : m_database(database) {}

CStatistikFil::Resultat CStatistikFil::Byg(int statid)
{
    // A new builder for each call, since it gathers its text and errors as it goes.
    return CBygger(m_database, statid).Byg();
}

bool CStatistikFil::Write(int statid, const std::filesystem::path& file)
{
    return Write(Byg(statid), file);
}

bool CStatistikFil::Write(const Resultat& resultat, const std::filesystem::path& file)
{
    // Only a refusal keeps the file from being written. With ManglerDisco it is stored like a
    // finished one, and the message then tells which employees lack a code.
    if (resultat.udfald == Udfald::Afvist)
    {
        platform::ui::Warning(resultat.besked);
        return false;
    }
    if (const auto fejl = skrivefejl::SkrivFil(file, resultat.indhold,
                                               "Der opstod en fejl ved dannelse af filen!"))
    {
        platform::ui::Warning(*fejl);
        return false;
    }
    // Shown for a finished file as well, with the file's location added to the text, and only
    // after the write has succeeded.
    platform::ui::Warning(MedFilensPlacering(resultat.besked, file));
    return true;
}
