// Every file run of the program, given a selection in which it finds nothing to put in its
// file: it writes no file and says so, once.
#include "app/CLoenAppCore.h"
#include "bookkeeping/CBogfBilag.h"
#include "bookkeeping/CBogfEksportFormat.h"
#include "bookkeeping/CBogvikFil.h"
#include "bookkeeping/CEksportExcel.h"
#include "common/StartetProgram.h"
#include "common/TestSupport.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBogfEksportSettings.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FilBesked.h"
#include "data/MedarbejdereTestSupport.h"
#include "payments/CBankOverfoersel.h"
#include "payments/CBankdage.h"
#include "payments/CPensionListe.h"
#include "payments/NetsOverfoersel.h"
#include "payslips/CLoensedelKoersel.h"
#include "platform/FileIo.h"
#include "taxreport/CAarsopgoerelse.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{

// Company row, employee and runs share this number, so a run that takes a company finds an
// existing one, and only its dates or choices leave it empty.
const std::string kSe = "12345678";

/// Answers the pension export's dialogs with the file given.
class CPensionSvar : public CPensionListe::IDialoger
{
public:
    explicit CPensionSvar(std::filesystem::path fil) : m_fil(std::move(fil)) {}
    // Accepts with both strings untouched, so the export is not stopped here and goes on to the
    // list itself.
    bool Eksport(int, std::string&, std::string&) override { return true; }
    std::optional<std::filesystem::path> Fil(const std::string&) override { return m_fil; }

private:
    std::filesystem::path m_fil;
};

/// A program folder with every table, one company and one employee paid on 28 March 2025
/// (net pay only: no pension, no payment on any other day).
class FilkoerslerUdenFund : public testsupport::StartetProgramTest
{
protected:
    // The base class must set up first, since the rows below are written through m_db.
    void SetUp() override
    {
        StartetProgramTest::SetUp();
        // A failed ASSERT in the base only returns from the base's own SetUp, so without this
        // check the rows would be written to a program that did not start.
        if (HasFatalFailure())
            return;
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Smedien ApS";
        firma.regnr = "1234";
        firma.konto = "0001234567";
        ASSERT_EQ(CVirksomhedsdataTabel(m_db).Write(firma, true), 1);
        CMedarbejderData m = testsupport::MakeMedarbejder(kSe, "0101801234", true);
        m.navn = "Søren";
        m.startdato = CDateTime(2025, 3, 1);
        // The period ends in March while payment falls on the 28th. The pension run selects on the
        // end date and so covers this period; the bank, Nets and Excel runs ask for April and miss
        // it.
        m.slutdato = CDateTime(2025, 3, 31);
        m.dispdato = CDateTime(2025, 3, 28);
        m.udbetaling = 1000.0;
        m.reg_nr = "7";
        m.bankkonti = "98765";
        ASSERT_TRUE(CMedarbejdereTabel(m_db).Save(m, true));
    }
};

} // namespace

TEST_F(FilkoerslerUdenFund, EveryRunThatFindsNothingWritesNoFileAndSaysSo)
{
    // Shared by the runs that are told which file to write. The two bank runs only collect into a
    // local, and Bogvik takes a folder.
    const std::filesystem::path fil = m_folder.File("ud.txt");
    // The space joins two sentences in the expected text; the runs themselves are handed kIngenFil
    // without it.
    const std::string ingenFil = std::string(" ") + kIngenFil;
    const struct
    {
        const char* koersel;
        std::string besked;
        // Returns what the run reports: true would mean that it found something or wrote a file.
        std::function<bool()> koer;
    } koersler[] = {
        {"bankfil", "Der er ingen betalinger på de markerede dispositionsdatoer." + ingenFil,
         [&] {
             BankIndsamling ud;
             // One date is marked, 28 April, a month after the only payment on 28 March.
             return CBankOverfoersel(m_db).Saml({kSe, {CDateTime(2025, 4, 28)}, "1234",
                                                 "1234567", true},
                                                CBankdage(), kIngenFil, ud);
         }},
        {"brev til banken", "Der er ingen betalinger på de markerede dispositionsdatoer. Der "
                            "er ikke dannet noget brev.",
         [&] {
             BankIndsamling ud;
             // No date is marked at all, and the closing sentence passed in is the letter's, so
             // the expected text does not end in kIngenFil.
             return CBankOverfoersel(m_db).Saml({kSe, {}, "1234", "1234567", false},
                                                CBankdage(), CBankOverfoersel::kIntetBrev, ud);
         }},
        {"Nets",
         "Der er ingen betalinger i perioden for de medtagne virksomheder." + ingenFil,
         [&] {
             NetsValg valg;
             valg.fra = CDateTime(2025, 4, 1);
             valg.til = CDateTime(2025, 4, 30);
             valg.leverandoer = kSe;
             valg.firmaer = {kSe};
             const auto ud = SamlNetsLeverance(m_db, valg, kIngenFil);
             // Collecting and writing are separate steps here. A delivery found by mistake is
             // written, so the check for the file in the loop fails as well.
             if (ud)
             {
                 EXPECT_TRUE(platform::file::WriteAllReplacing(fil, ud->fil));
             }
             return ud.has_value();
         }},
        {"pension", "Pensionslisten er tom! Er perioden angivet korrekt?" + ingenFil,
         [&] {
             CPensionListe liste(m_db, kSe, nullptr);
             liste.udvaelgelse.kind = CUdvaelgelse::kMaaned;
             liste.udvaelgelse.month = 3;
             liste.udvaelgelse.year = 2025;
             liste.udvaelgelse.dateColumn = CUdvaelgelse::kSlutdato;
             CPensionSvar svar(fil);
             return liste.Eksporter(0, svar, CDateTime(2025, 4, 2));
         }},
        {"S74", "Der er ikke valgt nogen medarbejdere." + ingenFil,
         [&] { return CAarsopgoerelse(m_db, kSe, 1).ExportS74(fil, {}); }},
        {"bogføringsbilag", "Der er ingen beløb med konto at eksportere." + ingenFil,
         [&] {
             CBogfEksportSettings format;
             format.sFil = fil.string();
             auto felt = std::make_unique<CBogfEksportFeltSettings>();
             felt->iVaerdi = 0;
             // One field is added so that the format is not empty and the lines alone decide the
             // outcome.
             format.felter.push_back(std::move(felt));
             // A line without account and one of 0 kr.: neither is exported.
             CBogfLinie udenKonto;
             udenKonto.label = "A-skat";
             udenKonto.amount = 100.0;
             // Copied before the account is set, so each line fails on one point only: the first
             // has 100 kr. but no account, the second account 1000 but 0 kr.
             CBogfLinie nul = udenKonto;
             nul.account = "1000";
             nul.amount = 0.0;
             return CBogfEksportFormat::WriteFile(format, {udenKonto, nul}, {}, {}, false);
         }},
        {"Bogvik", "Der er ingen beløb at eksportere." + ingenFil,
         [&] {
             const bool skrevet = CBogvikFil::Export(m_folder.Path().string(), {},
                                                     CDateTime(2025, 3, 28));
             // The run derives its own path from the folder, which the loop's check of fil does
             // not cover.
             EXPECT_FALSE(std::filesystem::exists(CBogvikFil::GetFilSti(m_folder.Path().string())));
             return skrevet;
         }},
        {"Excel", "Der er ingen lønafregninger i perioden." + ingenFil,
         [&] {
             return CEksportExcel(m_db, kSe, nullptr)
                 .WriteFile(CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), fil);
         }},
        {"lønsedler som tekst", "Der er ingen lønsedler at eksportere." + ingenFil,
         [&] {
             return CLoensedelKoersel(m_db, m_core.GetSettings(), nullptr, kSe, {}, false)
                 .EksporterNye(fil.string());
         }},
    };
    for (const auto& k : koersler)
    {
        SCOPED_TRACE(k.koersel);
        // Messages add up across the cases, so the count is taken before each run: with two
        // already shown, there must be three afterwards. A repeated message would make it four.
        const std::size_t vist = m_messages.Shown().size();
        m_messages.Expect(k.besked);
        EXPECT_FALSE(k.koer());
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), vist + 1);
        EXPECT_FALSE(std::filesystem::exists(fil));
        // Clears what a failed case left, so that it does not fail the next ones too; removing a
        // file that is not there is no error.
        std::filesystem::remove(fil);
    }
}
