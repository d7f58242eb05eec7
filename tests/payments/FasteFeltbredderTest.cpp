// Every fixed-width file keeps the length of every record whatever the texts in it: a name
// that begins with a combining mark, holds several marks or is empty. Each writer writes a
// real file in the program folder; the file is read back and each record is compared with
// the record the same writer gives for a plain name.

#include "data/MedarbejdereTestSupport.h"
#include "platform/db/Aendring.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettings.h"
#include "bookkeeping/CBogfBilag.h"
#include "bookkeeping/CBogvikFil.h"
#include "payments/BankFiler.h"
#include "payments/CBankOverfoersel.h"
#include "payments/NetsOverfoersel.h"
#include "payments/PensionsFiler.h"
#include "statistics/CDABarsel.h"
#include "statistics/CStatistikFil.h"
#include "taxreport/CAarsopgoerelse.h"
#include "taxreport/CIndberetningFil.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

namespace fs = std::filesystem;

/// Fullwidth, small and typographic forms that the code page has no byte for and writes as
/// the ASCII characters " < > & ; ' , (＂ as ", ‟ as ", ﹔ as ;).
const std::string kFormer = "\uFF02Ole\uFF02 \uFF1CA\uFF1E \uFF06 B\uFF1BC \uFF07D\uFF07 "
                            "\u201Fx\u201B \uFE64\uFE65\uFE60\uFE54 E\uFF0CF";

/// The records of a file, without their line ends.
std::vector<std::string> Records(const fs::path& file)
{
    std::vector<std::string> records;
    // A file that cannot be read becomes an empty string, so one expectation covers both it and a
    // file without content.
    const std::string bytes = platform::file::ReadAll(file).value_or("");
    EXPECT_FALSE(bytes.empty()) << file;
    for (std::size_t at = 0; at < bytes.size();)
    {
        // Records are cut strictly at CR LF. For "ab" CR LF "cd" CR LF the first end is found at 2
        // and the next record starts at 4; after the second line end the position equals the size
        // and the loop stops, so no empty record is added.
        const std::size_t end = bytes.find("\r\n", at);
        // A tail without a line end is reported and dropped, as the loop has no position to move
        // on to.
        EXPECT_NE(end, std::string::npos) << file << ": the last record has no line end";
        if (end == std::string::npos)
            break;
        records.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return records;
}

// Holds a database with one company, one employee and one statistics run, and wraps the file
// writers in helpers that take the varying text and return the path of the finished file. That
// common shape lets the tests put the writers in tables and treat them alike. Some helpers read
// stored rows, whose texts Tekster changes first; others get a row in memory from Raekke.
class FasteFeltbredderTest : public testsupport::DatabaseTest
{
protected:
    // Failures are noted with EXPECT because Google Test's ASSERT macros return from the enclosing
    // function, which a constructor does not allow.
    FasteFeltbredderTest()
    {
        // The clock outlives this object, so what is set here is undone in the destructor. Fixed
        // in January 2025, it makes the fourth quarter of 2024 the one that has just ended.
        platform::clock::Set(CDateTime(2025, 1, 10, 12, 30, 5));
        m_settings.daBarsel_fra = CDateTime(2000, 1, 1);
        m_settings.daBarsel_satser[0] = 4.56;
        m_settings.sEindkomstSeNr = kSeA;

        CVirksomhedsdataTabel virksomheder(&m_db);
        virksomheder.CreateTable();
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.navn = "Bager";
        firma.adresse1 = "Torvet 1";
        firma.postnr_by = "5970 Ærøskøbing";
        firma.da_kode = "123";
        firma.telefon = "12345678";
        EXPECT_EQ(virksomheder.Write(firma, true), 1);
        CMedarbejdereTabel(&m_db).CreateTable();
        CMedarbejdereExtraTabel(&m_db).CreateTable();

        // A closed October 2024 (DA-Barsel's quarter) and the current January 2025, with
        // DA-Barsel and the statistics run of 2024.
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, false,
                                                          CDateTime(2024, 10, 31));
        m.startdato = CDateTime(2024, 10, 1);
        m.foedsel = CDateTime(1980, 1, 1);
        m.atp = 99;
        m.atp_aud_timer = 160;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
        m = testsupport::MakeMedarbejder(kSeA, kCpr, true, CDateTime(2025, 1, 31));
        m.startdato = CDateTime(2025, 1, 1);
        m.foedsel = CDateTime(1980, 1, 1);
        m.ansatdato = CDateTime(2019, 1, 1);
        m.dabarsel = 1;
        m.a_skat = 2500;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));

        // The table objects are members and exist before the constructor body runs, but their
        // tables in the database are created only here, ahead of the first Save.
        for (CTabel* t : std::initializer_list<CTabel*>{&m_statistik, &m_statinfo, &m_statcpr,
                                                        &m_statrec})
            t->CreateTable();
        CStatudtrTabel(&m_db).CreateTable();
        CStatinfoData run;
        run.se_nr = kSeA;
        run.aar = 2024;
        // Save gives the id of the new run. It is kept because the spell and the value below point
        // to it, and the statistics writer is later asked for this run.
        m_run = m_statinfo.Save(run, true);
        CStatistikData s;
        s.se_nr = kSeA;
        s.cpr_nr = kCpr;
        s.dato = CDateTime(2024, 1, 1);
        s.disco08 = "512010";
        s.vilkaar = 1;
        s.jobstatus = 9;
        s.pnummer = "12345";
        EXPECT_GT(m_statistik.Save(s, true), 0);
        CStatcprData spell;
        spell.statid = m_run;
        spell.cpr_nr = kCpr;
        spell.startopr = spell.start = CDateTime(2024, 1, 1);
        spell.slutopr = spell.slut = CDateTime(2024, 12, 31);
        spell.aflform = 4;
        spell.ansatdato = spell.dato200 = spell.dato300 = spell.dato400 = CDateTime(2019, 1, 1);
        // The spell must be saved before its value, whose statcprid needs the id returned here.
        const int id = m_statcpr.Save(spell, true);
        CStatrecData v;
        v.statid = m_run;
        v.statcprid = id;
        v.felt = 27;
        v.beloeb = true;
        // With beloeb true the 2500 is an amount. Tests alter korr, and in one case beloeb too, to
        // provoke a refusal or a minus sign.
        v.korr = 2500;
        EXPECT_GT(m_statrec.Save(v, true), 0);
    }
    ~FasteFeltbredderTest() override { platform::clock::Reset(); }

    /// The text in every text field the stored rows give a file: the employee's name and
    /// number, the company's name and address.
    void Tekster(const std::string& tekst)
    {
        // The number has room for ten code points: its first characters.
        {
            // The statement has no where clause, so the closed and the current row get the same
            // text. The change object lives in a block of its own and has ended before the one for
            // the company begins.
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Execute(
                "update Medarbejdere set navn = ?, medarbnr = ?, adresse1 = ?, adresse2 = ?, "
                "postnr_by = ?",
                {tekst, platform::text::Left(tekst, 4), tekst, tekst, "8000 " + tekst});
        }
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Execute("update Virksomhedsdata set navn = ?, adresse1 = ?",
                                       {tekst, tekst});
        }
    }

    /// A pay row in memory with the text in its name and number, a pension in each scheme
    /// to the company (format) given.
    static CMedarbejderData Raekke(const std::string& tekst, const std::string& selskab,
                                   int format)
    {
        CMedarbejderData r;
        r.se_nr = kSeA;
        r.cpr_nr = kCpr;
        // The name goes in uncut, since fitting it to the width of a field is the writer's task
        // and the very thing the tests measure.
        r.navn = tekst;
        // The reference has room for 13 characters.
        r.medarbnr = platform::text::Left(tekst, 13);
        r.startdato = CDateTime(2025, 3, 1);
        r.slutdato = CDateTime(2025, 3, 31);
        r.dispdato = CDateTime(2025, 4, 7);
        r.udbetaling = 100.0;
        r.reg_nr = "7";
        r.bankkonti = "98765";
        // std::tie makes tuples of references, so assigning to the names in the loop writes
        // straight into r although the binding itself is a copy. The three tuples must list the
        // same member types in the same order, as they share one list.
        for (auto [beloeb, bank, fmt, reg, konto] :
             {std::tie(r.kapitalpension, r.kapital_bank, r.kapital_indberet_format,
                       r.kapital_reg_nr, r.kapital_bankkonti),
              std::tie(r.amp, r.amp_bank, r.amp_indberet_format, r.amp_reg_nr, r.amp_bankkonti),
              std::tie(r.pens, r.pens_bank, r.pens_indberet_format, r.pens_reg_nr,
                       r.pens_bankkonti)})
        {
            beloeb = 250.0;
            bank = selskab;
            fmt = format;
            reg = "3001";
            konto = "1234567";
        }
        return r;
    }

    // Some writers return their bytes instead of making a file; storing them here lets Records
    // read both kinds in the same way.
    fs::path Skriv(const std::string& navn, const std::string& bytes)
    {
        const fs::path file = m_folder.File(navn);
        EXPECT_TRUE(platform::file::WriteAllReplacing(file, bytes));
        return file;
    }

    fs::path Nets(const std::string& tekst, bool NetsValg::*pass, const std::string& selskab,
                  int format)
    {
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.regnr = "1234";
        firma.konto = "0001234567";
        NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {kSeA}};
        // pass is a pointer to a member, so the caller names the one flag to turn on, such as
        // medPension, and the other flags keep their defaults.
        valg.*pass = true;
        const NetsLeverance ud =
            BygNetsLeverance({Raekke(tekst, selskab, format)}, {{kSeA, firma}}, valg);
        EXPECT_EQ(ud.fejl, "");
        return Skriv("nets.txt", ud.fil);
    }

    /// Why a bank file of one salary of beloeb to Anna Hansen is refused.
    std::string AfvistBankFil(bankfiler::Format format, double beloeb)
    {
        // One salary line is enough, as only the format and the amount vary between calls. The
        // false return is checked here, while the message goes back to the caller, who looks for
        // the name and the amount in it or compares it whole.
        const std::vector<CBankLinje> linjer = {{CBankLinje::Slags::Loen, "Anna Hansen", kCpr,
                                                 "7", "98765", CDateTime(2025, 4, 4),
                                                 CDateTime(2025, 4, 7), beloeb}};
        std::string afvist;
        EXPECT_FALSE(SkrivBankFil(format, linjer,
                                  {"1234", "0001234567", false, CDateTime(2025, 4, 1)},
                                  m_folder.File("bank.txt"), &afvist));
        return afvist;
    }

    fs::path Bank(const std::string& tekst, bankfiler::Format format, bool oem)
    {
        std::vector<CBankLinje> linjer;
        // A salary and a pension line go into the same file, so both kinds of payment are measured
        // in one run.
        for (auto slags : {CBankLinje::Slags::Loen, CBankLinje::Slags::Pension})
            linjer.push_back({slags, tekst, kCpr, "7", "98765", CDateTime(2025, 4, 4),
                              CDateTime(2025, 4, 7), 250.75});
        const fs::path file = m_folder.File("bank.txt");
        EXPECT_TRUE(SkrivBankFil(format, linjer,
                                 {"1234", "0001234567", oem, CDateTime(2025, 4, 1)}, file));
        return file;
    }

    fs::path Pension(const std::string& tekst, pension::Format format, int kode)
    {
        // One company text serves the formats called with code 0 as well as those called with 2, 3
        // or 4; Raekke stores the code as the indberet_format of the three schemes.
        const CMedarbejderData m = Raekke(tekst, "HTS Skandia", kode);
        pension::FastBreddeFiler filer;
        std::string fejl;
        EXPECT_TRUE(pension::FastBreddeFil(format, {{&m, {}}}, kSeA, tekst, tekst,
                                           CDateTime(2025, 4, 1), filer, fejl))
            << fejl;
        return Skriv("pension.txt", filer.fil);
    }

    fs::path Statistik(const std::string& tekst)
    {
        Tekster(tekst);
        const fs::path file = m_folder.File("stat.esi");
        // The message is announced before the writer runs, as it comes during the write; the
        // AllShown call that closes the test tells whether it was shown.
        m_messages.Expect("Statistikken er dannet");
        EXPECT_TRUE(CStatistikFil(&m_db).Write(m_run, file));
        return file;
    }

    fs::path DaBarsel(const std::string& tekst)
    {
        Tekster(tekst);
        // A folder of its own for each file: the file is named by the time it is made.
        const fs::path folder = m_folder.File("dab" + std::to_string(++m_filer));
        fs::create_directories(folder);
        CDABarsel d(&m_db, m_settings);
        d.LoadCompanies(kSeA);
        // index counts the quarters from 0, so 3 is October to December, where the closed row
        // lies. If no entry matched, ChooseQuarter would not be called and the quarter already in
        // force would be written.
        for (std::size_t i = 0; i < d.Quarters().size(); ++i)
            if (d.Quarters()[i].aar == 2024 && d.Quarters()[i].index == 3)
                d.ChooseQuarter(static_cast<int>(i));
        m_messages.Expect("Filen er dannet");
        return d.WriteFile(folder, kSeA);
    }

    fs::path TastSelv(const std::string& tekst)
    {
        Tekster(tekst);
        CAarsopgoerelse aar(&m_db, kSeA, 1);
        aar.LoadYear(2025);
        const fs::path file = m_folder.File("tastselv.txt");
        m_messages.Expect("Filen er dannet.");
        EXPECT_TRUE(aar.ExportTastSelv(file, kSeA, {kSeA}));
        return file;
    }

    fs::path Indkomst(const std::string& tekst)
    {
        CIndberetningFil fil(&m_db, &m_settings);
        fil.Rapport().datosend = CDateTime(2025, 12, 14, 9, 8, 7);
        fil.Rapport().start = CDateTime(2025, 11, 1);
        fil.Rapport().slut = CDateTime(2025, 11, 30);
        fil.Rapport().indberetHovedIdent = "251214100001";
        fil.SetSektionsIdent("2512141000010002");
        CMedarbejderData& m = fil.Medarbejder();
        // m refers to the writer's own row. The assignment replaces that row as a whole, so the
        // address fields and prodenhedsnr must be set after it or they would be lost.
        m = Raekke(tekst, "", 0);
        m.adresse1 = tekst;
        m.postnr_by = "8000 " + tekst;
        m.prodenhedsnr = "1234567890";
        CFirmaData firma;
        firma.se_nr = kSeA;
        std::string out;
        // The records are appended to out one after another, from the opening 1000 to the closing
        // 9999, so the stored file has several record types to measure.
        EXPECT_TRUE(fil.WriteRecord1000(out));
        EXPECT_TRUE(fil.WriteRecord2101(out, firma, CDateTime(2025, 1, 1), true, 'R'));
        EXPECT_TRUE(fil.WriteRecord6000(out, "0104", 0));
        EXPECT_TRUE(fil.WriteRecord6004(out, 45, tekst));
        EXPECT_TRUE(fil.WriteRecord8001(out));
        EXPECT_TRUE(fil.WriteRecord9999(out));
        EXPECT_TRUE(fil.GetFejl().empty());
        return Skriv("eindkomst.txt", out);
    }

    fs::path S74(const std::string& tekst)
    {
        Tekster(tekst);
        CAarsopgoerelse aar(&m_db, kSeA, 1);
        aar.LoadYear(2025);
        const fs::path file = m_folder.File("s74.csv");
        m_messages.Expect("Filen er dannet.");
        EXPECT_TRUE(aar.ExportS74(file, {kCpr}));
        return file;
    }

    CSettings m_settings;
    CStatistikTabel m_statistik{&m_db};
    CStatinfoTabel m_statinfo{&m_db};
    CStatcprTabel m_statcpr{&m_db};
    CStatrecTabel m_statrec{&m_db};
    int m_run = -1;
    // Counts the DA-Barsel folders: ++m_filer gives dab1, dab2 and so on, so no two calls in a
    // test share a folder.
    int m_filer = 0;
};

} // namespace

// The plain name sets the measure: a writer passes when each of the five awkward texts gives as
// many records as the plain name, with the same number of bytes in each. Lengths are compared
// record by record and not as one total, so a record that is too long cannot be offset by one that
// is too short.
TEST_F(FasteFeltbredderTest, EveryRecordKeepsItsLengthWhateverTheTexts)
{
    namespace bf = bankfiler;
    using P = pension::Format;
    // An entry pairs a name for the failure report with a call that makes the file from a text; a
    // new writer needs one more entry and no other change.
    const struct
    {
        const char* fil;
        std::function<fs::path(const std::string&)> skriv;
    } skrivere[] = {
        {"ErhvervsGiro", [&](auto& t) { return Bank(t, bf::Format::ErhvervsGiro, false); }},
        {"ErhvervsGiro DOS", [&](auto& t) { return Bank(t, bf::Format::ErhvervsGiro, true); }},
        {"SDC", [&](auto& t) { return Bank(t, bf::Format::Sdc, false); }},
        {"Bankdata", [&](auto& t) { return Bank(t, bf::Format::Bankdata, false); }},
        {"Nets løn og pension",
         [&](auto& t) { return Nets(t, &NetsValg::medPension, "Bank", 0); }},
        {"Nets PenSam", [&](auto& t) { return Nets(t, &NetsValg::penSam, "PenSam", 0); }},
        {"Nets PKA", [&](auto& t) { return Nets(t, &NetsValg::pka, "PKA", 0); }},
        {"Nets PensionDanmark",
         [&](auto& t) { return Nets(t, &NetsValg::pensionDanmark, "PD", 1); }},
        {"Danica", [&](auto& t) { return Pension(t, P::Danica, 2); }},
        {"Nordea", [&](auto& t) { return Pension(t, P::Nordea, 4); }},
        {"HTS", [&](auto& t) { return Pension(t, P::Hts, 0); }},
        {"Skandia", [&](auto& t) { return Pension(t, P::Skandia, 0); }},
        {"Industriens Pension", [&](auto& t) { return Pension(t, P::IndustriensPension, 3); }},
        {"Statistik", [&](auto& t) { return Statistik(t); }},
        {"DA-Barsel", [&](auto& t) { return DaBarsel(t); }},
        {"TastSelv", [&](auto& t) { return TastSelv(t); }},
        {"eIndkomst", [&](auto& t) { return Indkomst(t); }},
    };
    // A name that begins with a mark, letters with several marks, marks alone, nothing,
    // forms the code page writes as ASCII characters.
    const std::string tekster[] = {"\u0301Leading mark",
                                   "Bjo\u0308\u0301\u0327rn A\u030a\u0301se",
                                   "\u0301\u0302\u0303", "", kFormer};
    for (const auto& s : skrivere)
    {
        SCOPED_TRACE(s.fil);
        // The records are read into memory at once, because helpers such as Bank and Nets write
        // under a fixed file name and the next call replaces the file.
        const std::vector<std::string> plain = Records(s.skriv("Anna Hansen"));
        ASSERT_FALSE(plain.empty());
        for (const std::string& tekst : tekster)
        {
            SCOPED_TRACE(tekst);
            const std::vector<std::string> records = Records(s.skriv(tekst));
            // A different count must stop the test, as the loop below uses the same i as an index
            // into plain.
            ASSERT_EQ(records.size(), plain.size());
            for (std::size_t i = 0; i < records.size(); ++i)
                EXPECT_EQ(records[i].size(), plain[i].size())
                    << "record " << i << ": " << records[i];
        }
    }
    EXPECT_TRUE(m_messages.AllShown());
}

// kFormer passes through the conversion to the code page, where a fullwidth quotation mark, for
// example, becomes an ASCII one. Cleaning ahead of that step would miss it, and the record would
// then hold more quotation marks than the one for the plain name.
TEST_F(FasteFeltbredderTest, AFieldIsCleanedAfterItsConversion)
{
    // Each writer's fields are converted first and then cleaned of the characters its
    // format forbids: the forms above never come back as those characters. A delimited
    // record keeps the separators and quotes of the same record for a plain name.
    namespace bf = bankfiler;
    const struct
    {
        const char* fil;
        std::function<fs::path(const std::string&)> skriv;
        /// The characters the records may hold only where the plain record holds them.
        const char* forbudte;
        /// The record type checked (at position 8), or every record.
        const char* type;
    } skrivere[] = {
        {"eIndkomst 8001", [&](auto& t) { return Indkomst(t); }, "\"'<>&;", "8001"},
        {"S74", [&](auto& t) { return S74(t); }, ";,'\"", nullptr},
        {"Unitel", [&](auto& t) { return Bank(t, bf::Format::Unitel, false); }, "\"',", nullptr},
        {"Unitel DOS", [&](auto& t) { return Bank(t, bf::Format::Unitel, true); }, "\"',",
         nullptr},
        {"Unitel gammel", [&](auto& t) { return Bank(t, bf::Format::UnitelGammel, false); },
         "\"',", nullptr},
        {"Bankdata", [&](auto& t) { return Bank(t, bf::Format::Bankdata, false); }, "\"',",
         nullptr},
        {"Bogvik",
         [&](auto& t) {
             // The line from FormatLine is stored as it stands, so it must bring its own line end
             // for Records to accept it.
             CBogfLinie linje;
             linje.label = t;
             linje.account = "1000";
             linje.amount = 12.5;
             return Skriv("bogvik.lon", CBogvikFil::FormatLine(linje, CDateTime(2025, 4, 1)));
         },
         "\"", nullptr},
    };
    for (const auto& s : skrivere)
    {
        SCOPED_TRACE(s.fil);
        const std::vector<std::string> plain = Records(s.skriv("Anna Hansen"));
        const std::vector<std::string> records = Records(s.skriv(kFormer));
        ASSERT_EQ(records.size(), plain.size());
        int checked = 0;
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            // Position 8 counted from one is offset 7. std::string::compare throws when the offset
            // lies beyond the end, so where a type is given the records need at least seven
            // characters.
            if (s.type && records[i].compare(7, 4, s.type) != 0)
                continue;
            ++checked;
            // Counts are compared instead of asking for none, since a delimited record contains
            // its separators by design. If the plain record had six semicolons, this one would
            // need exactly six as well.
            for (const char* c = s.forbudte; *c; ++c)
                EXPECT_EQ(std::count(records[i].begin(), records[i].end(), *c),
                          std::count(plain[i].begin(), plain[i].end(), *c))
                    << "'" << *c << "' in record " << i << ": " << records[i];
        }
        // Catches a type that matches no record, which would otherwise pass without a single
        // comparison.
        EXPECT_GT(checked, 0);
    }
    EXPECT_TRUE(m_messages.AllShown());
}

// The afvis calls provoke a refusal and return its message; the loop at the end looks in it for
// the employee's name and for the amount in Danish notation. Several calls also check on the spot
// that no output was produced.
TEST_F(FasteFeltbredderTest, AnAmountTooLargeForItsFieldRefusesTheFile)
{
    // Each amount needs one digit more than its field holds: the file is refused, naming
    // the employee and the amount, never written with a longer record or a cut number.
    namespace bf = bankfiler;
    // The writers that read stored rows must find the name there that the loop searches for.
    Tekster("Anna Hansen");
    const struct
    {
        const char* fil;
        std::function<std::string()> afvis;
        const char* beloeb;
    } skrivere[] = {
        // The quarter's ATP in øre: 9 digits.
        {"DA-Barsel",
         [&] {
             {
                 const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                 // 10000000 a month gives 30000000 for the quarter, or 3000000000 øre: ten digits
                 // for a field of nine. The block ends the change before CDABarsel reads the rows.
                 m_db.GetDatabase().Execute("update Medarbejdere set atp = 10000000");
             }
             CDABarsel d(&m_db, m_settings);
             d.LoadCompanies(kSeA);
             for (std::size_t i = 0; i < d.Quarters().size(); ++i)
                 if (d.Quarters()[i].aar == 2024 && d.Quarters()[i].index == 3)
                     d.ChooseQuarter(static_cast<int>(i));
             std::string fejl;
             // FileText hands over the refusal first, so that its text can be announced as the
             // message WriteFile must show while it returns an empty path.
             EXPECT_EQ(d.FileText(kSeA, std::string(20, '0'), &fejl), std::nullopt);
             m_messages.Expect(fejl);
             EXPECT_EQ(d.WriteFile(m_folder.Path(), kSeA), "");
             return fejl;
         },
         "30.000.000,00"},
        // A type 4 value in hundredths: 10 digits.
        {"Statistik",
         [&] {
             {
                 const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                 // 100000000 is 10000000000 hundredths, eleven digits where ten fit.
                 m_db.GetDatabase().Execute("update Statrec set korr = 100000000");
             }
             const CStatistikFil::Resultat r = CStatistikFil(&m_db).Byg(m_run);
             EXPECT_EQ(r.udfald, CStatistikFil::Udfald::Afvist);
             return r.besked;
         },
         "100.000.000,00"},
        // Øre in 12 digits.
        {"Nets",
         [&] {
             CMedarbejderData r = Raekke("Anna Hansen", "Bank", 0);
             // 10000000000 kroner are 1000000000000 øre, thirteen digits where twelve fit.
             r.udbetaling = 10000000000.0;
             const NetsLeverance ud = BygNetsLeverance(
                 {r}, {{kSeA, CFirmaData{}}},
                 NetsValg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {kSeA}});
             return ud.fejl;
         },
         "10.000.000.000,00"},
        {"ErhvervsGiro",
         [&] { return AfvistBankFil(bf::Format::ErhvervsGiro, 10000000000.0); },
         "10.000.000.000,00"},
        {"Bankdata", [&] { return AfvistBankFil(bf::Format::Bankdata, 100000000000.0); },
         "100.000.000.000,00"},
        // "%15.2f".
        {"SDC", [&] { return AfvistBankFil(bf::Format::Sdc, 1000000000000.0); },
         "1.000.000.000.000,00"},
        // Kroner with six decimals in 16 digits; hours with two in 8.
        {"eIndkomst 6001",
         [&] {
             CIndberetningFil fil(&m_db, &m_settings);
             fil.Medarbejder() = Raekke("Anna Hansen", "", 0);
             std::string out;
             // Six decimals turn 10000000000 into a 1 followed by sixteen zeros, 17 digits where
             // 16 fit. out must stay empty, so that a refused record leaves nothing half written.
             EXPECT_FALSE(fil.WriteRecord6001(out, 13, 10000000000.0));
             EXPECT_EQ(out, "");
             return fil.GetFejl().empty() ? std::string() : fil.GetFejl().front();
         },
         "10.000.000.000,00"},
        {"eIndkomst 6005",
         [&] {
             CIndberetningFil fil(&m_db, &m_settings);
             fil.Medarbejder() = Raekke("Anna Hansen", "", 0);
             std::string out;
             // 1000000 hours are 100000000 hundredths, nine digits where eight fit.
             EXPECT_FALSE(fil.WriteRecord6005(out, 200, 1000000.0));
             EXPECT_EQ(out, "");
             return fil.GetFejl().empty() ? std::string() : fil.GetFejl().front();
         },
         "1.000.000,00"},
        // Hundredths in 8 digits.
        {"Pension",
         [&] {
             CMedarbejderData m = Raekke("Anna Hansen", "HTS Skandia", 0);
             // The refused amount is the sum of the schemes: 1000000 + 250 + 250 = 1000500, or
             // 100050000 hundredths, nine digits where eight fit.
             m.kapitalpension = 1000000.0;
             pension::FastBreddeFiler filer;
             std::string fejl;
             EXPECT_FALSE(pension::FastBreddeFil(pension::Format::Hts, {{&m, {}}}, kSeA, "x",
                                                 "x", CDateTime(2025, 4, 1), filer, fejl));
             EXPECT_EQ(filer.fil, "");
             return fejl;
         },
         // Besides 250,00 in each of the two other schemes.
         "1.000.500,00"},
    };
    for (const auto& s : skrivere)
    {
        SCOPED_TRACE(s.fil);
        const std::string fejl = s.afvis();
        EXPECT_NE(fejl.find("Anna Hansen"), std::string::npos) << fejl;
        EXPECT_NE(fejl.find(s.beloeb), std::string::npos) << fejl;
    }
    EXPECT_TRUE(m_messages.AllShown());
}


TEST_F(FasteFeltbredderTest, ANegativeAmountKeepsItsSignOrIsNeverWritten)
{
    // Each writer of a fixed-width file is given a negative amount. Where its field has a
    // sign the amount is written with '-'; a file that holds no negative amount refuses it
    // or leaves the payment out. A negative amount is never written as a positive one.
    namespace bf = bankfiler;
    Tekster("Anna Hansen");
    // Udfald decides how the switch at the end reads a result: Minus wants a file that contains
    // the field with its sign, Afvist wants no file, and Udeladt wants a file in which the digits
    // do not occur.
    enum class Udfald
    {
        Minus,
        Afvist,
        Udeladt
    };
    // Runs one record writer on a fresh CIndberetningFil. The result has a value in any event, so
    // a refusal is caught by the expectation that GetFejl is empty.
    const auto indkomst = [&](const std::function<void(CIndberetningFil&, std::string&)>& skriv) {
        CIndberetningFil fil(&m_db, &m_settings);
        fil.Medarbejder() = Raekke("Anna Hansen", "", 0);
        std::string out;
        skriv(fil, out);
        EXPECT_TRUE(fil.GetFejl().empty());
        return std::optional(out);
    };
    // The file a writer makes from the stored rows once the statement has changed them.
    const auto efter = [&](const char* sql, const std::function<fs::path()>& skriv) {
        {
            // The change is closed before skriv runs. The helpers called there go through Tekster,
            // which rewrites the texts of employee and company but no amounts, so the value set
            // here reaches the file.
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Execute(sql);
        }
        return std::optional(platform::file::ReadAll(skriv()).value_or(""));
    };
    const auto nets = [&](bool NetsValg::*pass, const std::string& selskab, int format) {
        CMedarbejderData r = Raekke("Anna Hansen", selskab, format);
        r.udbetaling = -100.25;
        // The salary and the pensions differ, so the digits searched for fit the kind of payment:
        // 10025 for the salary and 25075 for a pension. With the three schemes negative, a pass
        // meets a negative amount whichever of them it uses.
        r.amp = r.pens = r.kapitalpension = -250.75;
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.regnr = "1234";
        firma.konto = "0001234567";
        NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {kSeA}};
        valg.*pass = true;
        const NetsLeverance ud = BygNetsLeverance({r}, {{kSeA, firma}}, valg);
        // An error text counts as a refusal and gives no value; a delivery that merely leaves
        // payments out has no error and returns its bytes.
        return ud.fejl.empty() ? std::optional(ud.fil) : std::nullopt;
    };
    const auto bank = [&](bf::Format format) -> std::optional<std::string> {
        const std::vector<CBankLinje> linjer = {{CBankLinje::Slags::Loen, "Anna Hansen", kCpr,
                                                 "7", "98765", CDateTime(2025, 4, 4),
                                                 CDateTime(2025, 4, 7), -250.75}};
        std::string afvist;
        const fs::path file = m_folder.File("bank.txt");
        // Refusal is judged by the return value and not by whether bank.txt exists, so a leftover
        // file cannot be taken for a result.
        if (!SkrivBankFil(format, linjer, {"1234", "0001234567", false, CDateTime(2025, 4, 1)},
                          file, &afvist))
            return std::nullopt;
        return platform::file::ReadAll(file).value_or("");
    };
    const auto pensionsfil = [&](pension::Format format, int kode) {
        CMedarbejderData m = Raekke("Anna Hansen", "HTS Skandia", kode);
        m.amp = m.pens = m.kapitalpension = -250.75;
        pension::FastBreddeFiler filer;
        std::string fejl;
        return pension::FastBreddeFil(format, {{&m, {}}}, kSeA, "x", "x",
                                      CDateTime(2025, 4, 1), filer, fejl)
                   ? std::optional(filer.fil)
                   : std::nullopt;
    };
    const struct
    {
        const char* fil;
        std::function<std::optional<std::string>()> skriv;
        /// The amount's field as the file holds it with its sign; for a payment left out,
        /// its digits.
        const char* felt;
        Udfald udfald;
    } skrivere[] = {
        // Kroner with six decimals: -1.234,50.
        {"eIndkomst 6001",
         [&] { return indkomst([](auto& f, auto& out) { f.WriteRecord6001(out, 13, -1234.5); }); },
         "0000001234500000-", Udfald::Minus},
        // Own pay hours typed as -37.
        {"eIndkomst 6005",
         [&] { return indkomst([](auto& f, auto& out) { f.WriteRecord6005(out, 200, -37); }); },
         "00003700-", Udfald::Minus},
        {"eIndkomst 6102 amount",
         [&] {
             // 1875.5 with six decimals is 1875500000, filled with zeros to 16 digits and followed
             // by the sign. The 12.5 stays positive, so the minus found belongs to the amount.
             return indkomst(
                 [](auto& f, auto& out) { f.WriteRecord6102(out, 2019, -1875.5, 12.5); });
         },
         "0000001875500000-", Udfald::Minus},
        {"eIndkomst 6202 days",
         [&] {
             // Here the amount is positive and the days are negative: 2.08 becomes 208 hundredths,
             // written in four digits with the sign after them.
             return indkomst([](auto& f, auto& out) { f.WriteRecord6202(out, 2021, 100, -2.08); });
         },
         "0208-", Udfald::Minus},
        // The A tax to date in whole kroner.
        {"TastSelv",
         [&] {
             // True is stored as -1, so the condition picks the current row of January 2025, which
             // lies in the year TastSelv loads.
             return efter("update Medarbejdere set a_skat = -2513 where nyeste = -1",
                          [&] { return TastSelv("Anna Hansen"); });
         },
         "0002513-", Udfald::Minus},
        // A statistics amount in hundredths.
        {"Statistik",
         [&] {
             // 2513.25 is 251325 hundredths, filled to ten digits, with the sign in an eleventh
             // place.
             return efter("update Statrec set korr = -2513.25",
                          [&] { return Statistik("Anna Hansen"); });
         },
         "0000251325-", Udfald::Minus},
        // The quarter's ATP in øre: -98,75 a month, -296,25 as the file counts it.
        {"DA-Barsel",
         [&] {
             // nyeste = 0 picks the closed October row. 3 * -98.75 = -296.25, or 29625 øre,
             // written in eight digits with the sign in front, unlike the fields above, where it
             // comes last.
             return efter("update Medarbejdere set atp = -98.75 where nyeste = 0",
                          [&] { return DaBarsel("Anna Hansen"); });
         },
         "-00029625", Udfald::Minus},
        // A payment is never negative: left out of the delivery, or the file refused.
        {"Nets løn og pension", [&] { return nets(&NetsValg::medPension, "Bank", 0); }, "10025",
         Udfald::Udeladt},
        {"Nets PenSam", [&] { return nets(&NetsValg::penSam, "PenSam", 0); }, "25075",
         Udfald::Udeladt},
        {"Nets PKA", [&] { return nets(&NetsValg::pka, "PKA", 0); }, "25075", Udfald::Udeladt},
        {"Nets PensionDanmark", [&] { return nets(&NetsValg::pensionDanmark, "PD", 1); },
         "25075", Udfald::Udeladt},
        {"ErhvervsGiro", [&] { return bank(bf::Format::ErhvervsGiro); }, "25075",
         Udfald::Afvist},
        {"Bankdata", [&] { return bank(bf::Format::Bankdata); }, "25075", Udfald::Afvist},
        // Kroner with a decimal point, as printf writes them, the sign in front.
        {"SDC", [&] { return bank(bf::Format::Sdc); }, "        -250.75", Udfald::Minus},
        {"HTS", [&] { return pensionsfil(pension::Format::Hts, 0); }, "25075", Udfald::Afvist},
        {"Industriens Pension",
         [&] { return pensionsfil(pension::Format::IndustriensPension, 3); }, "25075",
         Udfald::Afvist},
    };
    for (const auto& s : skrivere)
    {
        SCOPED_TRACE(s.fil);
        const std::optional<std::string> bytes = s.skriv();
        switch (s.udfald)
        {
        case Udfald::Minus:
            // ASSERT leaves the test when there is no file, as the next line reads *bytes.
            ASSERT_TRUE(bytes.has_value());
            EXPECT_NE(bytes->find(s.felt), std::string::npos) << *bytes;
            break;
        case Udfald::Afvist:
            // The streamed *bytes is evaluated only when the expectation fails, and in that case
            // bytes has a value.
            EXPECT_FALSE(bytes.has_value()) << *bytes;
            break;
        case Udfald::Udeladt:
            ASSERT_TRUE(bytes.has_value());
            // The digits are searched for without a sign, so the payment is found whether it was
            // written as negative or as positive.
            EXPECT_EQ(bytes->find(s.felt), std::string::npos) << *bytes;
            break;
        }
    }
    EXPECT_TRUE(m_messages.AllShown());
}

// Whole messages are compared, so a changed word, number format or field width in a refusal fails
// the test, and a value refused for the wrong reason does too.
TEST_F(FasteFeltbredderTest, ARefusalNamesItsCauseAndWhatTheValueIs)
{
    // A negative value where the field holds no sign is refused as negative, not as too
    // long for the field; a percentage is named as one.
    namespace bf = bankfiler;
    Tekster("Anna Hansen");
    const auto penSam = [&](double egenPct) {
        CMedarbejderData r = Raekke("Anna Hansen", "PenSam", 0);
        // The firma percentage is 0, so the one refused must be the egen percentage. In hundredths
        // 100 is 10000, five digits where four fit; the 500 of -5 would fit, so that one is
        // refused for its sign alone.
        r.amp_egen_pct = egenPct;
        r.amp_firma_pct = 0;
        CFirmaData firma;
        firma.se_nr = kSeA;
        firma.regnr = "1234";
        firma.konto = "0001234567";
        NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {kSeA}};
        valg.penSam = true;
        return BygNetsLeverance({r}, {{kSeA, firma}}, valg).fejl;
    };
    // Both bank formats tried with -250.75 must give this identical text.
    const std::string negativtBeloeb = "Beløbet -250,75 for Anna Hansen kan ikke stå i filen: "
                                       "feltet kan ikke rumme et negativt beløb. Der er ikke "
                                       "dannet nogen fil.";
    const struct
    {
        const char* fil;
        std::function<std::string()> afvis;
        std::string want;
    } skrivere[] = {
        {"ErhvervsGiro", [&] { return AfvistBankFil(bf::Format::ErhvervsGiro, -250.75); },
         negativtBeloeb},
        {"Bankdata", [&] { return AfvistBankFil(bf::Format::Bankdata, -250.75); },
         negativtBeloeb},
        // Too large it is still refused for its width.
        {"Bankdata too large", [&] { return AfvistBankFil(bf::Format::Bankdata, 1e11); },
         "Beløbet 100.000.000.000,00 for Anna Hansen kan ikke stå i filen: feltet har plads "
         "til 14 tegn. Der er ikke dannet nogen fil."},
        // The PenSam record's percentage in hundredths, 4 digits without a sign.
        {"PenSam negative percentage", [&] { return penSam(-5); },
         "Procentsatsen -5,00 for 01 01 80-1235  Anna Hansen kan ikke stå i filen: feltet kan "
         "ikke rumme en negativ procentsats. Der er ikke dannet nogen fil."},
        {"PenSam percentage too large", [&] { return penSam(100); },
         "Procentsatsen 100,00 for 01 01 80-1235  Anna Hansen kan ikke stå i filen: feltet har "
         "plads til 4 tegn. Der er ikke dannet nogen fil."},
        // A statistics count in hundredths, 10 digits and its sign.
        {"Statistik count too large",
         [&] {
             {
                 const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                 // beloeb = 0 makes the value a count, so the message speaks of Antallet and names
                 // the field. 100000000 in hundredths has eleven digits, one more than the ten
                 // that stand beside the sign.
                 m_db.GetDatabase().Execute("update Statrec set beloeb = 0, korr = 100000000");
             }
             return CStatistikFil(&m_db).Byg(m_run).besked;
         },
         "Antallet 100.000.000,00 i feltet \"0027 0027  Andet fravær med delvis eller ingen "
         "betaling - Fraværsdage\" for 01 01 80-1235  Anna Hansen kan ikke stå i filen: feltet "
         "har plads til 11 tegn. Der er ikke dannet nogen fil."},
    };
    for (const auto& s : skrivere)
    {
        SCOPED_TRACE(s.fil);
        EXPECT_EQ(s.afvis(), s.want);
    }
}
