/*
 * Runs the logic behind the company dialog against a test database, from reading a company to
 * storing it. A test calls Load, takes the field texts with GetFelter, edits them and hands them
 * to Ok, which returns false when something stops the change. Together the tests pin the order
 * inside Ok: the form of the fields, whether the number is in use, the modulus 11 question, the
 * open screens' store, and last the write that moves the company's rows. Messages are announced
 * with m_messages.Expect before the call that shows them.
 */
#include "platform/db/Aendring.h"
#include "data/CSettings.h"
#include "companies/CFirmaListe.h"
#include "companies/CFirmaOplysninger.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/CompanyDbTest.h"
#include "companies/FirmaRegler.h"

#include <functional>
#include <tuple>

#include <sqlite3.h>

namespace
{

// Plays the application and writes down what it is told. A move to a new number is recorded as
// "old>new" and a changed company as the bare number, so the one vector also shows the order of
// the two.
struct Notifikationer : IFirmaNotifikation
{
    void SaveSettings() override { ++saved; }
    void OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr) override
    {
        changes.push_back(oldSeNr + ">" + newSeNr);
    }
    void OnCompanyChanged(const std::string& seNr) override { changes.push_back(seNr); }
    // With no gemOpen set the answer is true and a change of number goes on. A test sets it to
    // refuse, or to store something itself while Ok is under way.
    bool StoreOpenEdits(const std::string& seNr) override
    {
        return !gemOpen || gemOpen(seNr);
    }
    /// The open screens' store; none stores nothing.
    std::function<bool(const std::string&)> gemOpen;
    int saved = 0;
    std::vector<std::string> changes;
};

} // namespace

// Starts each test with two companies under the placeholder 00000000, told apart by name, and with
// rows in three other tables under the same number.
class CFirmaOplysningerTest : public CompanyDbTest
{
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        // The two calls give "Nyt firma 1" and "Nyt firma 2"; a dialog opened on 00000000 without
        // a name shows the first.
        CFirmaListe liste(&m_db);
        liste.NytFirma();
        liste.NytFirma();
        MakeMedarbejdere();
        AddMedarbejder("0101010001", "00000000", true, false);
        MakeTable("Skattekort", {{"cpr_nr", platform::db::dbText, 10},
                                 {"se_nr", platform::db::dbText, 8}});
        Exec("insert into Skattekort (cpr_nr, se_nr) values (?, ?)", {"0101010001", "00000000"});
        // The key column is senr here but se_nr in the other tables, so a move that knew only one
        // spelling would leave this row behind.
        MakeTable("LetloenSEdata", {{"senr", platform::db::dbText, 8}});
        Exec("insert into LetloenSEdata (senr) values (?)", {"00000000"});
        m_settings.sStartSeNr = "00000000";
    }

    // A missing company fails the test without stopping it, and the caller gets a default
    // CFirmaData. The number alone does not say which of two placeholder companies comes back, so
    // read 00000000 only when one of them has moved.
    CFirmaData Read(const std::string& se)
    {
        CVirksomhedsdataTabel t(&m_db);
        CFirmaData f;
        EXPECT_TRUE(t.ReadBySeNr(se, &f));
        return f;
    }

    /// A company "Firma" under the number, its own CVR number too.
    void AddFirma(const std::string& se)
    {
        CFirmaData f;
        f.se_nr = f.cvr_nr = se;
        f.navn = "Firma";
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(f, true), 1);
    }

    CSettings m_settings;
    Notifikationer m_app;
};

TEST_F(CFirmaOplysningerTest, RefusesBadNumbers)
{
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    EXPECT_EQ(f.seNr, "00 00 00 00");
    EXPECT_TRUE(f.cvrSomSe);
    // The fields go in as loaded: the placeholder counts as no number at all.
    m_messages.Expect("Der skal angives et SE-nr");
    EXPECT_FALSE(core.Ok(f));
    f.seNr = "1234567";
    m_messages.Expect("SE-nummeret er for kort");
    EXPECT_FALSE(core.Ok(f));
    // Without the spaces this is eight digits, so the length check passes and the CVR number is
    // next. 12345678 also fails modulus 11, yet no question is expected, so the checks of form
    // come first.
    f.seNr = "12 34 56 78";
    f.cvrSomSe = false;
    f.cvrNr = "1234567x";
    m_messages.Expect("CVR-nummeret er ugyldigt");
    EXPECT_FALSE(core.Ok(f));
    // With cvrSomSe set, the bad text still standing in cvrNr no longer counts, and the blank name
    // is what stops the call.
    f.cvrSomSe = true;
    f.navn = "  ";
    m_messages.Expect("Virksomheden skal have et navn.");
    EXPECT_FALSE(core.Ok(f));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "00000000"), 2);
}

TEST_F(CFirmaOplysningerTest, AStoredNumberThatFailsModulus11IsWarnedAboutOnce)
{
    {
        // The placeholder passes: nothing is said.
        CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
        ASSERT_TRUE(core.Load());
        core.AdvarOmGemteNumre();
    }
    // Weighted 2 7 6 5 4 3 2 1, the digits of 33088566 sum to 132, which is 12 x 11, and those of
    // 10150871 to 72, which leaves 6. Only the CVR number is therefore warned about.
    Exec("update Virksomhedsdata set se_nr = ?, cvr_nr = ? where navn = 'Nyt firma 2'",
         {"33088566", "10150871"});
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "33088566");
    ASSERT_TRUE(core.Load());
    m_messages.Expect("CVR-nummeret 10 15 08 71 opfylder ikke modulus 11");
    core.AdvarOmGemteNumre();
    // Loading again on the same object must not forget that the warning was given.
    ASSERT_TRUE(core.Load());
    core.AdvarOmGemteNumre();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);

    // The unchanged number is not asked about again on OK.
    FirmaFelter f = core.GetFelter();
    EXPECT_FALSE(f.cvrSomSe);
    EXPECT_TRUE(core.Ok(f));
    EXPECT_EQ(m_messages.Shown().size(), 1u);
}

TEST_F(CFirmaOplysningerTest, ANewNumberMovesTheCompanyEverywhere)
{
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
    ASSERT_TRUE(core.Load());
    ASSERT_EQ(core.GetFirma().navn, "Nyt firma 1");
    FirmaFelter f = core.GetFelter();
    f.seNr = "12 34 56 78";
    f.navn = "Bageren";
    // Covers how the texts are converted on the way to the table: empty bank fields become four
    // and ten zeros, moTekst keeps only its leading code, the phone number loses its separators
    // and is cut to eight digits, and postnr and by are joined with a space.
    f.regnr = "";
    f.konto = "";
    f.moTekst = "2401  AI-BOA";
    f.telefon = "12 34-56 78 9";
    f.postnr = "1050";
    f.by = "København K";
    // 12345678 has the weighted sum 114, which leaves 4 after 10 x 11, so the user is asked. "No"
    // ends the call before anything is stored, and the same fields can be handed in again.
    m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", platform::ui::Answer::No);
    EXPECT_FALSE(core.Ok(f));
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "12345678"), 0);
    m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", platform::ui::Answer::Yes);
    ASSERT_TRUE(core.Ok(f));
    // Accepting a doubtful number takes "Ja": Enter says "Nej".
    EXPECT_EQ(m_messages.ShownDefaultNo().size(), 2u);

    const CFirmaData ny = Read("12345678");
    EXPECT_EQ(ny.navn, "Bageren");
    EXPECT_EQ(ny.cvr_nr, "12345678");
    EXPECT_EQ(ny.regnr, "0000");
    EXPECT_EQ(ny.konto, "0000000000");
    EXPECT_EQ(ny.mo_kode, "2401");
    EXPECT_EQ(ny.telefon, "12345678");
    EXPECT_EQ(ny.postnr_by, "1050 København K");
    // Both companies had the number 00000000; only the loaded one may move.
    const CFirmaData anden = Read("00000000");
    EXPECT_EQ(anden.navn, "Nyt firma 2");

    EXPECT_EQ(Count("Medarbejdere", "se_nr", "12345678"), 1);
    EXPECT_EQ(Count("Skattekort", "se_nr", "12345678"), 1);
    EXPECT_EQ(Count("LetloenSEdata", "senr", "12345678"), 1);
    ASSERT_NE(m_settings.FindFirma("12345678"), nullptr);
    EXPECT_EQ(m_settings.sStartSeNr, "12345678");
    EXPECT_EQ(m_app.saved, 1);
    // The move is told before the change, so a listener already knows the new number when the
    // second call names it.
    EXPECT_EQ(m_app.changes,
              (std::vector<std::string>{"00000000>12345678", "12345678"}));
}

TEST_F(CFirmaOplysningerTest, AFailedReKeyLeavesEverythingUnderTheOldNumber)
{
    // "Tael" without its key column: its statement fails in the middle of the re-keying.
    MakeTable("Tael", {{"x", platform::db::dbText, 10}});
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.seNr = "12345678";
    m_messages.Expect("modulus 11", platform::ui::Answer::Yes);
    m_messages.Expect("kunne ikke skrives");
    EXPECT_FALSE(core.Ok(f));
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "00000000"), 2);
    EXPECT_EQ(Count("Medarbejdere", "se_nr", "00000000"), 1);
    EXPECT_EQ(Count("LetloenSEdata", "senr", "00000000"), 1);
    // Settings and notifications may only follow a store that succeeded. Changed earlier, the
    // start number would now name a company that the database does not have.
    EXPECT_EQ(m_settings.FindFirma("12345678"), nullptr);
    EXPECT_EQ(m_settings.sStartSeNr, "00000000");
    EXPECT_EQ(m_app.saved, 0);
    EXPECT_TRUE(m_app.changes.empty());
}

TEST_F(CFirmaOplysningerTest, ANumberInUseIsRefusedAndUnchangedDataIsNotWritten)
{
    {
        CVirksomhedsdataTabel t(&m_db);
        CFirmaData f;
        f.se_nr = "87654321";
        f.cvr_nr = "87654321";
        f.navn = "Anden";
        EXPECT_EQ(t.Write(f, true), 1);
    }
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.seNr = "87654321";
    // 87654321 fails modulus 11 as well (156 leaves 2), but only this message is expected: the use
    // of the number is checked before the user is asked to accept it.
    m_messages.Expect("SE-nummeret bliver allerede brugt");
    EXPECT_FALSE(core.Ok(f));
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "00000000"), 2);

    CFirmaOplysninger other(&m_db, &m_settings, &m_app, "87654321");
    ASSERT_TRUE(other.Load());
    // Goes past the dialog after its Load, so the copy it holds has an older underskrift. Writing
    // that whole copy back would wipe out the "X".
    Exec("update Virksomhedsdata set underskrift = ? where se_nr = ?", {"X", "87654321"});
    // Only columns the dialog does not edit differ: nothing is written back.
    ASSERT_TRUE(other.Ok(other.GetFelter()));
    EXPECT_EQ(Count("Virksomhedsdata", "underskrift", "X"), 1);
    EXPECT_TRUE(m_app.changes.empty());
}

TEST_F(CFirmaOplysningerTest, AUniquenessCheckThatCannotRunKeepsTheDialogOpen)
{
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.seNr = "12345678";
    f.navn = "Bageren";
    // The company table cannot be read, as when the engine fails.
    sqlite3_set_authorizer(
        m_db.GetDatabase().Handle(),
        [](void*, int action, const char* table, const char*, const char*, const char*) {
            // SQLite asks the authorizer while it compiles a statement, and SQLITE_DENY makes the
            // compile fail. Denying only reads of this one table hits the uniqueness check without
            // closing the database.
            return action == SQLITE_READ && table != nullptr &&
                           std::string(table) == "Virksomhedsdata"
                       ? SQLITE_DENY
                       : SQLITE_OK;
        },
        nullptr);
    // A check that failed must not pass for "the number is free"; Ok stops here, before the
    // modulus question.
    m_messages.Expect("Det kunne ikke kontrolleres, om SE-nummeret er brugt");
    EXPECT_FALSE(core.Ok(f));
    // Has to go before Count, which reads the same table.
    sqlite3_set_authorizer(m_db.GetDatabase().Handle(), nullptr, nullptr);
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "00000000"), 2);
    EXPECT_TRUE(m_app.changes.empty());
    // The edits are still there to be saved once the check can run.
    m_messages.Expect("modulus 11", platform::ui::Answer::Yes);
    ASSERT_TRUE(core.Ok(f));
    EXPECT_EQ(Read("12345678").navn, "Bageren");
}

TEST_F(CFirmaOplysningerTest, AFailedWriteKeepsTheDialogOpenAndTheReKeyUndone)
{
    // The company row refuses a changed name, as a full disk or a lock would.
    Exec("create trigger nej before update of navn on Virksomhedsdata "
         "begin select raise(abort, 'nej'); end");
    {
        CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
        ASSERT_TRUE(core.Load());
        FirmaFelter f = core.GetFelter();
        f.seNr = "12345678";
        f.navn = "Bageren";
        // The number passes its checks and is accepted, so the failure comes only at the write,
        // where the new name sets off the trigger.
        m_messages.Expect("modulus 11", platform::ui::Answer::Yes);
        m_messages.Expect("kunne ikke gemmes");
        EXPECT_FALSE(core.Ok(f));
        // The name and the new number go together or not at all.
        EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "00000000"), 2);
        EXPECT_EQ(Count("Medarbejdere", "se_nr", "00000000"), 1);
    }
    // Sets se_nr alone, so the trigger on navn stays quiet. The company now has a real number, and
    // the second half tests a failed write with no change of number, hence no modulus question.
    Exec("update Virksomhedsdata set se_nr = ? where navn = ?", {"87654321", "Nyt firma 1"});
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "87654321");
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.navn = "Bageren";
    m_messages.Expect("kunne ikke gemmes");
    EXPECT_FALSE(core.Ok(f));
    EXPECT_EQ(Read("87654321").navn, "Nyt firma 1");
    EXPECT_TRUE(m_app.changes.empty());
}

TEST_F(CFirmaOplysningerTest, PostCodeLookup)
{
    // The lookup needs no Load. "1900x" shows that text after the four digits is ignored, and a
    // post code without a match gives an empty optional.
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000");
    EXPECT_EQ(core.LookupBy("1620").value_or(""), "København V");
    EXPECT_EQ(core.LookupBy("1900x").value_or(""), "Frederiksberg C");
    EXPECT_FALSE(core.LookupBy("8000"));
}

TEST_F(CFirmaOplysningerTest, ACompanyChangedElsewhereIsMergedAndOnlyAFieldBothChangedIsRefused)
{
    AddFirma("87654321");
    // The dialog a on another workstation, b here.
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    CFirmaOplysninger a(&anden, &m_settings, &m_app, "87654321");
    CFirmaOplysninger b(&m_db, &m_settings, &m_app, "87654321");
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    // Edits start from what the given dialog holds, not from a fresh read of the table. That is
    // how b comes to store on top of a company that a has changed since.
    const auto gem = [](CFirmaOplysninger& dialog, auto ret) {
        FirmaFelter f = dialog.GetFelter();
        ret(f);
        const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
        return dialog.Ok(f);
    };
    // Another field stored elsewhere after b's look: b's name goes in, the phone stays.
    ASSERT_TRUE(gem(a, [](FirmaFelter& f) { f.telefon = "11223344"; }));
    ASSERT_TRUE(gem(b, [](FirmaFelter& f) { f.navn = "Andet navn"; }));
    EXPECT_EQ(Read("87654321").telefon, "11223344");
    EXPECT_EQ(Read("87654321").navn, "Andet navn");

    // The same field stored elsewhere after b's look: refused and told, nothing overwritten,
    // and the dialog shows what is stored.
    ASSERT_TRUE(gem(a, [](FirmaFelter& f) { f.adresse1 = "Vej 1"; }));
    m_messages.Expect("ændret fra en anden arbejdsstation");
    EXPECT_FALSE(gem(b, [](FirmaFelter& f) { f.adresse1 = "Gade 2"; }));
    EXPECT_TRUE(b.AendretAndetSted());
    EXPECT_EQ(Read("87654321").adresse1, "Vej 1");
    // After the refusal b holds the stored row, and its next edit is compared with that. Without
    // the renewed copy the same edit would be refused again each time.
    EXPECT_EQ(b.GetFelter().adresse1, "Vej 1");
    // Stored again from there, it goes in with everything else kept.
    ASSERT_TRUE(gem(b, [](FirmaFelter& f) { f.adresse1 = "Gade 2"; }));
    EXPECT_EQ(Read("87654321").adresse1, "Gade 2");
    EXPECT_EQ(Read("87654321").telefon, "11223344");
    EXPECT_EQ(Read("87654321").navn, "Andet navn");
}

TEST_F(CFirmaOplysningerTest, ANewNumberKeepsWhatAnotherWorkstationAndTheOpenScreensStored)
{
    AddFirma("87654321");
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "87654321");
    ASSERT_TRUE(core.Load());
    // These fields are taken before the other workstation writes, so f carries the old address
    // throughout. Since it equals what the dialog loaded, it does not count as an edit by the
    // user.
    FirmaFelter f = core.GetFelter();
    f.seNr = "12345678";

    // Another workstation stores a new address after the dialog read the company: a field
    // the user left, kept with the new number.
    {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("update Virksomhedsdata set adresse1 = ? where se_nr = ?",
                                    {"Ny vej 2", "87654321"});
        anden.CloseAll();
    }
    f.telefon = "11223344";

    // An open screen that could not store (it said why) stops the change.
    std::vector<std::string> gemt;
    m_app.gemOpen = [&](const std::string& se) {
        gemt.push_back(se);
        return false;
    };
    m_messages.Expect("modulus 11", platform::ui::Answer::Yes);
    EXPECT_FALSE(core.Ok(f));
    // A refusal by an open screen is not a conflict with another workstation, and the dialog must
    // be able to tell the two apart.
    EXPECT_FALSE(core.AendretAndetSted());
    // The screens are asked under the old number, because their rows have not moved yet.
    EXPECT_EQ(gemt, std::vector<std::string>{"87654321"});
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "87654321"), 1);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(m_app.changes.empty());

    // The open bank tab stores a new account under the old number before the move: it is
    // kept under the new one with the dialog's change and the other workstation's address.
    m_app.gemOpen = [&](const std::string& se) {
        // Stores the way a screen does: it reads the row with its VistFirma and lets GemAendring
        // apply one field. The change lands between the dialog's Load and its write, so regnr must
        // survive although f has the older value.
        CVirksomhedsdataTabel tabel(&m_db);
        CFirmaData laest;
        VistFirma vist;
        return tabel.ReadBySeNr(se, &laest, &vist)
               && tabel.GemAendring(
                      vist,
                      [](CFirmaData& firma) {
                          firma.regnr = "4321";
                          return true;
                      },
                      "fejl")
                      == Raekkeudfald::Gjort;
    };
    m_messages.Expect("modulus 11", platform::ui::Answer::Yes);
    ASSERT_TRUE(core.Ok(f));
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "87654321"), 0);
    const CFirmaData ny = Read("12345678");
    EXPECT_EQ(ny.regnr, "4321");
    EXPECT_EQ(ny.adresse1, "Ny vej 2");
    EXPECT_EQ(ny.telefon, "11223344");
    EXPECT_EQ(m_app.changes, std::vector<std::string>{"87654321>12345678"});
}

TEST_F(CFirmaOplysningerTest, TheSecondCompanyWithoutANumberIsTheOneShownAndChanged)
{
    // Both companies share the placeholder number: the name tells which one.
    CFirmaOplysninger core(&m_db, &m_settings, &m_app, "00000000", "Nyt firma 2");
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    EXPECT_EQ(f.navn, "Nyt firma 2");
    // The weighted sum is 143, or 13 x 11, so no modulus question comes and none is expected.
    f.seNr = "23456788";
    f.adresse1 = "Havnen 2";
    ASSERT_TRUE(core.Ok(f));
    EXPECT_EQ(Read("23456788").navn, "Nyt firma 2");
    EXPECT_EQ(Read("23456788").adresse1, "Havnen 2");
    const CFirmaData foerste = Read("00000000");
    EXPECT_EQ(foerste.navn, "Nyt firma 1");
    // An empty address here shows that the edit did not land on the first company, which has the
    // same number.
    EXPECT_EQ(foerste.adresse1, "");
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "00000000"), 1);
}

TEST_F(CFirmaOplysningerTest, TwoWorkstationsGivingTwoCompaniesOneNumberMergeNothing)
{
    // Each case: this workstation's dialog found the number free; before its change is
    // stored, another workstation gives another company that number. The other wins, this
    // one is refused with the text, and each company keeps its own employees. Also in an
    // older file whose table could not be given the index on the number.
    struct Tilfaelde
    {
        const char* hvornaar;
        const char* seA;
        const char* seB;
        const char* nyt;
        bool udenIndex;
    };
    // The number decides the moment: 12345678 and 87654321 fail modulus 11 and bring up the
    // question, while 23456788 and 23456796 both sum to 143 and pass, which leaves the screens'
    // store. Each case has its own numbers because the companies of earlier cases stay in the
    // table.
    const Tilfaelde tilfaelde[] = {
        {"while the modulus question waits", "11111111", "22222222", "12345678", false},
        {"while the open screens store", "33333333", "44444444", "23456788", false},
        {"while the modulus question waits, no index", "55555555", "66666666", "87654321",
         true},
        {"while the open screens store, no index", "77777777", "88888888", "23456796", true},
    };
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    // Both connections run on this one thread, so neither can release a lock while the other waits
    // for it. The short timeout ends such a wait quickly.
    anden.GetDatabase().SetBusyTimeout(50);
    m_db.GetDatabase().SetBusyTimeout(50);
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvornaar);
        // Without the index the database itself no longer refuses a second company under the
        // number, so the refusal has to come from the program's own check.
        if (t.udenIndex)
            Exec("drop index if exists \"Virksomhedsdata$unik_se_nr\"");
        for (const auto& [se, navn, cpr] : {std::tuple{t.seA, "Anker", "0101010101"},
                                            std::tuple{t.seB, "Bager", "0202020202"}})
        {
            CFirmaData f;
            f.se_nr = f.cvr_nr = se;
            f.navn = navn;
            ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(f, true), 1);
            AddMedarbejder(cpr, se, true, false);
        }
        CFirmaOplysninger a(&m_db, &m_settings, &m_app, t.seA);
        // The first dialog is loaded and edited before the other one acts, so its picture of the
        // numbers is out of date when it stores.
        ASSERT_TRUE(a.Load());
        FirmaFelter fa = a.GetFelter();
        fa.seNr = t.nyt;

        // The other workstation gets its own settings and recorder. What m_settings and m_app show
        // afterwards comes from this dialog alone, and the other's Ok does not run m_app.gemOpen
        // again.
        CSettings andresIndstillinger;
        Notifikationer andre;
        // Runs a complete Ok for the other company in the middle of this one's Ok, and that one
        // must succeed.
        const auto andenGiverNummeret = [&] {
            CFirmaOplysninger b(&anden, &andresIndstillinger, &andre, t.seB);
            ASSERT_TRUE(b.Load());
            FirmaFelter fb = b.GetFelter();
            fb.seNr = t.nyt;
            EXPECT_TRUE(b.Ok(fb));
        };
        if (!firmaregler::Modulus11(t.nyt))
        {
            // Each workstation's user confirms the number; the other's while this one's
            // question waits.
            m_messages.Expect("opfylder ikke modulus 11", platform::ui::Answer::Yes,
                              andenGiverNummeret);
            m_messages.Expect("opfylder ikke modulus 11", platform::ui::Answer::Yes);
        }
        else
            m_app.gemOpen = [&](const std::string&) {
                andenGiverNummeret();
                return true;
            };
        // The first look found the number free, so this text can only come from a second check
        // made when the change is stored.
        m_messages.Expect("SE-nummeret bliver allerede brugt af en anden virksomhed i "
                          "lønsystemet.");
        m_app.changes.clear();
        EXPECT_FALSE(a.Ok(fa));
        // The function holds references to locals of this round, which end with it, while m_app
        // lives on into the next case.
        m_app.gemOpen = nullptr;
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_TRUE(m_app.changes.empty());

        EXPECT_EQ(Count("Virksomhedsdata", "se_nr", t.nyt), 1);
        EXPECT_EQ(Read(t.nyt).navn, "Bager");
        EXPECT_EQ(Read(t.seA).navn, "Anker");
        EXPECT_EQ(Count("Virksomhedsdata", "se_nr", t.seB), 0);
        // One employee under each number is the proof that nothing merged; a move that went
        // through would give 0 here and 2 under the new number.
        EXPECT_EQ(Count("Medarbejdere", "se_nr", t.seA), 1);
        EXPECT_EQ(Count("Medarbejdere", "se_nr", t.nyt), 1);
        EXPECT_EQ(m_settings.FindFirma(t.nyt), nullptr);
        // The employees of each case get fresh numbers.
        Exec("delete from Medarbejdere where cpr_nr in ('0101010101', '0202020202')");
    }
    anden.CloseAll();
}
