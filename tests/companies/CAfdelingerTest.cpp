// Departments and staff groups on two workstations sharing one program folder: an entry is
// known by its number and its name, so that a delete or rename never reaches the entry
// another workstation made, or renamed, under the number.
#include "app/Aendringer.h"

#include "companies/CAfdelinger.h"
#include "data/CSettingsStore.h"
#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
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

} // namespace
