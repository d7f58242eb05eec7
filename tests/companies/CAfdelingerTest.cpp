// Departments and staff groups on two workstations sharing one program folder: an entry is
// known by its number and its name, so that a delete or rename never reaches the entry
// another workstation made, or renamed, under the number.
#include "app/Aendringer.h"

#include "companies/CAfdelinger.h"
#include "data/CIndstillingsJournal.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CSettingsStore.h"
#include "employees/CStamdataRegler.h"
#include "platform/FileIo.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using aendringer::CToStationer;

namespace
{

const std::string kSe = "11111111";
const std::string kLagerAnsat = "0101801235";
const std::string kSalgAnsat = "0202802345";

/// Two workstations, A and B, on one program folder: the database on two connections, each
/// with its own settings and their store. Both have read the company with "Kontor" (0) and
/// "Lager" (1) as departments and as staff groups, an account mapping for department 1 and
/// an employee in both.
struct Stationer
{
    CToStationer to;
    testsupport::CStandardSettings bIndstillinger;
    CSettingsStore aLager{to.Mappe()};
    CSettingsStore bLager{to.Mappe()};

    Stationer()
    {
        aendringer::Firma(to, kSe, "Anker");
        aendringer::Ansat(to, kSe, kLagerAnsat);
        aendringer::Koer(to.A(), "update Medarbejdere set afdeling = 1, persgrp = 1");
        auto firma = std::make_unique<CFirmaSettings>(kSe);
        for (const auto& [nr, navn] : {std::pair{0, "Kontor"}, std::pair{1, "Lager"}})
        {
            firma->afdelinger.push_back(std::make_unique<CAfdSettings>(nr, navn));
            firma->persgrupper.push_back(std::make_unique<CPersGrpSettings>(nr, navn));
        }
        firma->bogfafdkntnumre.push_back(std::make_unique<CBogfSettings>(0, "", "atp", "7", 1));
        to.Indstillinger().firmaer.push_back(std::move(firma));
        EXPECT_TRUE(aLager.Save(to.Indstillinger()));
        EXPECT_EQ(bLager.Load(bIndstillinger), CSettingsStore::ReadResult::Read);
    }

    /// The dialog of workstation A or B.
    CAfdelinger A(CAfdelinger::Slags slags)
    {
        return CAfdelinger(&to.A(), to.Indstillinger(), aLager, kSe, slags);
    }
    CAfdelinger B(CAfdelinger::Slags slags)
    {
        return CAfdelinger(&to.B(), bIndstillinger, bLager, kSe, slags);
    }

    std::string Fil() const
    {
        return platform::file::ReadAll(to.Mappe() / CSettingsStore::kFileName).value_or("");
    }

    /// The department (staff group) number of the employee.
    std::string Nummer(CAfdelinger::Slags slags, const std::string& cprNr)
    {
        return aendringer::Vaerdi(to.A(), "select " + Kolonne(slags) +
                                              " from Medarbejdere where cpr_nr = ?",
                                  {cprNr});
    }

    static std::string Kolonne(CAfdelinger::Slags slags)
    {
        return slags == CAfdelinger::Slags::Afdeling ? "afdeling" : "persgrp";
    }
};

std::size_t Pos(const CAfdelinger& dlg, const std::string& navn)
{
    for (std::size_t i = 0; i < dlg.Count(); ++i)
        if (dlg.GetNavn(i) == navn)
            return i;
    ADD_FAILURE() << navn;
    return 0;
}

std::vector<std::string> Vist(const CAfdelinger& dlg)
{
    std::vector<std::string> vist;
    for (std::size_t i = 0; i < dlg.Count(); ++i)
        vist.push_back(std::to_string(dlg.GetNummer(i)) + " " + dlg.GetNavn(i));
    return vist;
}

TEST(CAfdelingerTest, ADeleteOrRenameOfAnEntryAnotherWorkstationChangedOrDeletedIsRefusedAndTold)
{
    using Slags = CAfdelinger::Slags;
    enum class B
    {
        Omdoeber,   // B renames "Lager" to "Salg"
        Sletter,    // B deletes "Lager"
        Genskaber   // B deletes "Lager" and makes "Salg" under the freed number
    };
    struct Tilfaelde
    {
        const char* navn;
        Slags slags;
        B b;
        bool slet;       // A deletes "Lager", else renames it
    };
    const Tilfaelde tilfaelde[] = {
        {"department renamed, A deletes", Slags::Afdeling, B::Omdoeber, true},
        {"department made again, A deletes", Slags::Afdeling, B::Genskaber, true},
        {"department made again, A renames", Slags::Afdeling, B::Genskaber, false},
        {"department deleted, A renames", Slags::Afdeling, B::Sletter, false},
        {"department deleted, A deletes", Slags::Afdeling, B::Sletter, true},
        {"staff group renamed, A renames", Slags::Personalegruppe, B::Omdoeber, false},
        {"staff group made again, A deletes", Slags::Personalegruppe, B::Genskaber, true},
        {"staff group deleted, A renames", Slags::Personalegruppe, B::Sletter, false},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Stationer st;
        // A's dialog shows "Lager" under 1.
        CAfdelinger a = st.A(t.slags);
        ASSERT_EQ(Vist(a), (std::vector<std::string>{"0 Kontor", "1 Lager"}));

        // B's dialog: "Lager" becomes "Salg", or goes, and "Salg" is made in the next dialog
        // under the number it freed; B then puts an employee in it.
        if (t.b != B::Omdoeber)
        {
            CAfdelinger b = st.B(t.slags);
            b.Slet(Pos(b, "Lager"));
            ASSERT_EQ(b.Gem(), lagring::Udfald::Gemt);
        }
        if (t.b == B::Genskaber)
        {
            CAfdelinger igen = st.B(t.slags);
            const std::size_t ny = igen.Ny();
            ASSERT_EQ(igen.GetNummer(ny), 1);
            igen.Omdoeb(ny, "Salg");
            ASSERT_EQ(igen.Gem(), lagring::Udfald::Gemt);
        }
        else if (t.b == B::Omdoeber)
        {
            CAfdelinger b = st.B(t.slags);
            b.Omdoeb(Pos(b, "Lager"), "Salg");
            ASSERT_EQ(b.Gem(), lagring::Udfald::Gemt);
        }
        aendringer::Koer(st.to.B(),
                         "insert into Medarbejdere (cpr_nr, se_nr, nyeste, stoppet, feriekort, "
                         "navn, " + Stationer::Kolonne(t.slags) + ") values (?, ?, -1, 0, 0, ?, 1)",
                         {kSalgAnsat, kSe, "Anden"});
        const std::string filFoer = st.Fil();
        const std::string indholdFoer = st.to.Indhold();
        st.to.Beskeder().Nye();

        if (t.slet)
            a.Slet(Pos(a, "Lager"));
        else
            a.Omdoeb(Pos(a, "Lager"), "Lagerhal");
        EXPECT_EQ(a.Gem(), lagring::Udfald::Afvist);

        // Nothing of A's reached B's entry, its employees or its account mappings, and a
        // deleted entry does not come back; A was told and now sees what is stored.
        EXPECT_EQ(st.Fil(), filFoer);
        EXPECT_EQ(aendringer::Forskel(indholdFoer, st.to.Indhold()), "");
        EXPECT_EQ(st.Nummer(t.slags, kSalgAnsat), "1");
        const std::vector<std::string> vist = st.to.Beskeder().Nye();
        ASSERT_EQ(vist.size(), 1u) << st.to.Beskeder().Alle();
        EXPECT_NE(vist[0].find(t.b == B::Sletter
                                   ? "\"Lager\" er slettet fra en anden arbejdsstation"
                                   : "\"Lager\" er ændret fra en anden arbejdsstation"),
                  std::string::npos)
            << vist[0];
        if (!t.slet)
        {
            EXPECT_NE(vist[0].find("ikke omdøbt til \"Lagerhal\""), std::string::npos)
                << vist[0];
        }
        else if (t.b != B::Sletter)
        {
            EXPECT_NE(vist[0].find("ikke slettet"), std::string::npos) << vist[0];
        }
        const std::vector<std::string> gemt =
            t.b == B::Sletter ? std::vector<std::string>{"0 Kontor"}
                              : std::vector<std::string>{"0 Kontor", "1 Salg"};
        EXPECT_EQ(Vist(a), gemt);

        // A's next store, with nothing changed, leaves it so too.
        EXPECT_EQ(a.Gem(), lagring::Udfald::Gemt);
        EXPECT_EQ(st.Fil(), filFoer);
    }
}

TEST(CAfdelingerTest, AWorkstationAloneDeletesWhatItRenamedItself)
{
    for (const bool gemtFoerst : {false, true})
    {
        SCOPED_TRACE(gemtFoerst ? "renamed and stored, deleted in a new dialog"
                                : "renamed and deleted in one dialog");
        Stationer st;
        std::optional<CAfdelinger> a(st.A(CAfdelinger::Slags::Afdeling));
        a->Omdoeb(Pos(*a, "Lager"), "Lagerhal");
        if (gemtFoerst)
        {
            ASSERT_EQ(a->Gem(), lagring::Udfald::Gemt);
            a.emplace(st.A(CAfdelinger::Slags::Afdeling));
        }
        a->Slet(Pos(*a, "Lagerhal"));
        // The number freed is not taken again before the store.
        EXPECT_EQ(a->GetNummer(a->Ny()), 2);
        st.to.Beskeder().Nye();
        EXPECT_EQ(a->Gem(), lagring::Udfald::Gemt);
        EXPECT_TRUE(st.to.Beskeder().Nye().empty()) << st.to.Beskeder().Alle();
        EXPECT_EQ(st.Nummer(CAfdelinger::Slags::Afdeling, kLagerAnsat), "-1");
        CSettings fil;
        ASSERT_EQ(CSettingsStore(st.to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
        const CFirmaSettings& firma = *fil.FindFirma(kSe);
        ASSERT_EQ(firma.afdelinger.size(), 2u);
        EXPECT_EQ(firma.afdelinger[0]->navn, "Kontor");
        EXPECT_EQ(firma.afdelinger[1]->navn, "Ny afdeling");
        EXPECT_TRUE(firma.bogfafdkntnumre.empty());
    }
}

TEST(CAfdelingerTest, TwoWorkstationsNewEntriesUnderOneNumberStayTwo)
{
    for (const auto slags : {CAfdelinger::Slags::Afdeling, CAfdelinger::Slags::Personalegruppe})
    {
        Stationer st;
        // Both dialogs show the two entries; each adds one under the lowest free number.
        CAfdelinger a = st.A(slags);
        CAfdelinger b = st.B(slags);
        const std::size_t nyA = a.Ny();
        const std::size_t nyB = b.Ny();
        ASSERT_EQ(a.GetNummer(nyA), 2);
        ASSERT_EQ(b.GetNummer(nyB), 2);
        b.Omdoeb(nyB, "Værksted");
        EXPECT_EQ(a.Gem(), lagring::Udfald::Gemt);
        EXPECT_EQ(b.Gem(), lagring::Udfald::Gemt);
        // B's comes under the next number, and both dialogs and the file show both.
        const std::vector<std::string> begge = {"0 Kontor", "1 Lager", "2 " + a.GetNavn(2),
                                                "3 Værksted"};
        EXPECT_EQ(Vist(b), begge);
        EXPECT_EQ(Vist(st.A(slags)), begge);
        CSettings fil;
        ASSERT_EQ(CSettingsStore(st.to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
        const CFirmaSettings& firma = *fil.FindFirma(kSe);
        EXPECT_EQ(slags == CAfdelinger::Slags::Afdeling ? firma.afdelinger.size()
                                                        : firma.persgrupper.size(),
                  4u);
        EXPECT_TRUE(st.to.Beskeder().Nye().empty()) << st.to.Beskeder().Alle();
    }
}

TEST(CAfdelingerTest, TheStamdataPageShowsAndKeepsADepartmentAnotherWorkstationMade)
{
    // A's page is given the program's settings read before B made "Montage" (2) and put
    // the employee in it: with the settings store the page takes it in; a page without one
    // lists the number under its own name. Either way a store of another field keeps it.
    struct Tilfaelde
    {
        const char* navn;
        bool medLager;
        std::vector<std::string> afdelinger;
        std::vector<std::string> persgrupper;
    };
    const Tilfaelde tilfaelde[] = {
        {"the page takes in what B stored", true,
         {"Ingen afdeling", "Kontor", "Lager", "Montage"},
         {"Ingen personalegruppe", "Kontor", "Lager", "Montører"}},
        {"the settings as A read them", false,
         {"Ingen afdeling", "Kontor", "Lager", "Afdeling 2"},
         {"Ingen personalegruppe", "Kontor", "Lager", "Personalegruppe 2"}},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Stationer st;
        for (const auto& [slags, navn] : {std::pair{CAfdelinger::Slags::Afdeling, "Montage"},
                                          std::pair{CAfdelinger::Slags::Personalegruppe,
                                                    "Montører"}})
        {
            CAfdelinger b = st.B(slags);
            b.Omdoeb(b.Ny(), navn);
            ASSERT_EQ(b.Gem(), lagring::Udfald::Gemt);
        }
        aendringer::Koer(st.to.B(), "update Medarbejdere set afdeling = 2, persgrp = 2");

        DataArkKontekst kontekst;
        kontekst.database = &st.to.A();
        kontekst.settings = &st.to.Indstillinger();
        CStamdataRegler regler(kontekst);
        // As the pay view gives it: A's entry of the company, read before B's store.
        regler.SetFirma(st.to.Indstillinger().FindFirma(kSe));
        if (t.medLager)
            regler.SetLager(&st.aLager);
        CMedarbejderData record;
        record.se_nr = kSe;
        record.cpr_nr = kLagerAnsat;
        record.afdeling = 2;
        record.persgrp = 2;
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(record);

        StamdataFelter felter = regler.Load(record, extra, true);
        EXPECT_EQ(felter.afdelinger, t.afdelinger);
        EXPECT_EQ(felter.persgrupper, t.persgrupper);
        EXPECT_EQ(felter.afdeling, 3);
        EXPECT_EQ(felter.persgrp, 3);
        EXPECT_TRUE(felter.afdelingEnabled);

        // A's user changes the position only: the numbers stay.
        felter.stilling = "Montør";
        ASSERT_TRUE(regler.Save(felter, record, extra));
        EXPECT_EQ(record.stilling, "Montør");
        EXPECT_EQ(record.afdeling, 2);
        EXPECT_EQ(record.persgrp, 2);

        // "Ingen afdeling" chosen by the user is written as none; another choice by its
        // number as listed.
        felter.afdeling = 0;
        felter.persgrp = 1;
        ASSERT_TRUE(regler.Save(felter, record, extra));
        EXPECT_EQ(record.afdeling, -1);
        EXPECT_EQ(record.persgrp, 0);
    }
}

TEST(CAfdelingerTest, AWorkstationsSettingsTakeInWhatAnotherStoredAndNeverPutItsOldPictureBack)
{
    Stationer st;
    // B renames "Lager" and makes "Montage"; A's settings were read before.
    CAfdelinger b = st.B(CAfdelinger::Slags::Afdeling);
    b.Omdoeb(Pos(b, "Lager"), "Salg");
    b.Omdoeb(b.Ny(), "Montage");
    ASSERT_EQ(b.Gem(), lagring::Udfald::Gemt);

    // A's program keeps a pointer to its entry of the company (its open pay view).
    const CFirmaSettings* vist = st.to.Indstillinger().FindFirma(kSe);
    ASSERT_NE(vist, nullptr);
    EXPECT_EQ(vist->GetAfdelingNavn(1), "Lager");
    EXPECT_TRUE(st.aLager.Opdater(st.to.Indstillinger()));
    EXPECT_EQ(st.to.Indstillinger().FindFirma(kSe), vist);
    EXPECT_EQ(vist->GetAfdelingNavn(1), "Salg");
    EXPECT_EQ(vist->GetAfdelingNavn(2), "Montage");
    // Nothing new: nothing taken in.
    EXPECT_FALSE(st.aLager.Opdater(st.to.Indstillinger()));

    // A saves a setting of its own: B's entries stay, and so does A's setting.
    st.to.Indstillinger().iFontPointSize = 13;
    ASSERT_TRUE(st.aLager.Save(st.to.Indstillinger()));
    CSettings fil;
    ASSERT_EQ(CSettingsStore(st.to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
    EXPECT_EQ(fil.FindFirma(kSe)->GetAfdelingNavn(1), "Salg");
    EXPECT_EQ(fil.FindFirma(kSe)->GetAfdelingNavn(2), "Montage");
    EXPECT_EQ(fil.iFontPointSize, 13);

    // B renames it back; A, which took "Salg" in, saves again without reading first: its
    // picture of "Salg" does not go over B's later change.
    CAfdelinger igen = st.B(CAfdelinger::Slags::Afdeling);
    igen.Omdoeb(Pos(igen, "Salg"), "Lager");
    ASSERT_EQ(igen.Gem(), lagring::Udfald::Gemt);
    st.to.Indstillinger().iFontPointSize = 14;
    ASSERT_TRUE(st.aLager.Save(st.to.Indstillinger()));
    ASSERT_EQ(CSettingsStore(st.to.Mappe()).Load(fil), CSettingsStore::ReadResult::Read);
    EXPECT_EQ(fil.FindFirma(kSe)->GetAfdelingNavn(1), "Lager");
    EXPECT_EQ(vist->GetAfdelingNavn(1), "Lager");
    EXPECT_TRUE(st.to.Beskeder().Nye().empty()) << st.to.Beskeder().Alle();
}

TEST(CAfdelingerTest, ASaveHeldAfterReadingTheJournalTakesEachRowOnceAndNeverOverALaterChange)
{
    const std::string kNySe = "22222222";
    // B commits a change of the settings whose file is not written yet (a program killed
    // after its commit); A's save reads it under the settings file's lock and is held
    // there while B commits the change back and saves, on a thread of its own.
    struct Tilfaelde
    {
        const char* navn;
        std::function<void(CLoenDatabase&, CSettings&, const std::filesystem::path&)> frem;
        std::function<void(CLoenDatabase&, CSettings&, const std::filesystem::path&)> tilbage;
    };
    const auto flyt = [](const std::string& fra, const std::string& til) {
        return [fra, til](CLoenDatabase& db, CSettings& s, const std::filesystem::path& fil) {
            const platform::db::CAendring navn("CAfdelingerTest::AndenFlytter",
                                               platform::db::kUdenSkaerm);
            platform::db::CTransaction transaktion(db.GetDatabase());
            CIndstillingsAendring aendring(&db, &s, fil);
            ASSERT_TRUE(aendring.FlytSeNr(fra, til));
            transaktion.Commit();
        };
    };
    const auto omdoeb = [](const std::string& navn) {
        return [navn](CLoenDatabase& db, CSettings& s, const std::filesystem::path& fil) {
            const platform::db::CAendring aendringsnavn("CAfdelingerTest::AndenOmdoeber",
                                                        platform::db::kUdenSkaerm);
            platform::db::CTransaction transaktion(db.GetDatabase());
            CIndstillingsAendring aendring(&db, &s, fil);
            ASSERT_TRUE(aendring.SaetNavn(CIndstillingsJournal::Stykke::Afdeling, kSe, 1, navn));
            transaktion.Commit();
        };
    };
    const Tilfaelde tilfaelde[] = {
        {"a department renamed and back", omdoeb("Salg"), omdoeb("Lager")},
        {"a new SE number and back", flyt(kSe, kNySe), flyt(kNySe, kSe)},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Stationer st;
        const std::filesystem::path fil = st.to.Mappe() / CSettingsStore::kFileName;
        st.aLager.UseDatabase(&st.to.A());
        st.bLager.UseDatabase(&st.to.B());
        t.frem(st.to.B(), st.bIndstillinger, fil);

        std::thread bGemmer;
        const std::string filFoer = st.Fil();
        st.aLager.VedJournalLaest([&] {
            t.tilbage(st.to.B(), st.bIndstillinger, fil);
            bGemmer = std::thread([&] { EXPECT_TRUE(st.bLager.Save(st.bIndstillinger)); });
            // B's save waits for the lock A holds: the file is as A read the rows against.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(st.Fil(), filFoer);
        });
        st.to.Indstillinger().iFontPointSize = 13;
        EXPECT_TRUE(st.aLager.Save(st.to.Indstillinger()));
        bGemmer.join();

        // The company keeps its entry, departments and account mapping under its number,
        // as B left them; A's setting is kept; every row has left the journal.
        CSettings laest;
        ASSERT_EQ(CSettingsStore(st.to.Mappe()).Load(laest), CSettingsStore::ReadResult::Read);
        const CFirmaSettings* firma = laest.FindFirma(kSe);
        ASSERT_NE(firma, nullptr);
        EXPECT_EQ(firma->GetAfdelingNavn(0), "Kontor");
        EXPECT_EQ(firma->GetAfdelingNavn(1), "Lager");
        EXPECT_EQ(firma->bogfafdkntnumre.size(), 1u);
        EXPECT_EQ(laest.FindFirma(kNySe), nullptr);
        EXPECT_EQ(laest.iFontPointSize, 13);
        const auto tilbage = CIndstillingsJournal(&st.to.A()).Ventende();
        ASSERT_TRUE(tilbage.has_value());
        EXPECT_TRUE(tilbage->empty());
        // Both workstations' settings show it so after their next read.
        (void)st.aLager.Opdater(st.to.Indstillinger());
        ASSERT_NE(st.to.Indstillinger().FindFirma(kSe), nullptr);
        EXPECT_EQ(st.to.Indstillinger().FindFirma(kSe)->GetAfdelingNavn(1), "Lager");
        EXPECT_EQ(st.to.Indstillinger().FindFirma(kNySe), nullptr);
        EXPECT_TRUE(st.to.Beskeder().Nye().empty()) << st.to.Beskeder().Alle();
    }
}

} // namespace
