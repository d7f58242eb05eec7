// The user's own printouts raced as the printout designer changes them (tests/app/Aendringer.h
// runs them): a field ticked, a printout renamed, a field unticked, a printout deleted.
#include "app/Aendringer.h"

#include <gtest/gtest.h>
#include "print/CEgenUdskriftTabel.h"

#include <memory>

using aendringer::CToStationer;

namespace
{

// The id of the printout "Løn", as the connection reads it.
std::int32_t Udskrift(CLoenDatabase& db)
{
    return static_cast<std::int32_t>(
        std::stol(aendringer::Vaerdi(db, "select id from EgenUdskrift where navn = 'Løn'")));
}

// The printout "Løn" with the field "Navn".
void Forbered(CToStationer& to)
{
    CEgenUdskriftTabel udskrifter(&to.A());
    ASSERT_TRUE(udskrifter.Save({0, "Løn"}, true));
    ASSERT_TRUE(CEgenUdskriftFelterTabel(&to.A()).Save({0, Udskrift(to.A()), "Navn"}, true));
}

// The other workstation deletes the printout, as its designer does.
void SletHosB(CToStationer& to)
{
    const std::int32_t id = Udskrift(to.B());
    CEgenUdskriftTabel udskrifter(&to.B());
    CEgenUdskriftFelterTabel felter(&to.B());
    ASSERT_TRUE(SletEgenUdskrift(udskrifter, felter, id, LaesVistEgenUdskrift(&to.B(), id)));
}

std::string Antal(CToStationer& to, const char* tabel)
{
    return aendringer::Vaerdi(to.A(), std::string("select count(*) from ") + tabel);
}

const bool registreret[] = {
    aendringer::Registrer({
        "print/CEgenUdskriftTabel.cpp CEgenUdskriftFelterTabel::Save",
        "deletes the printout a field is ticked on",
        Forbered,
        [](CToStationer& to) {
            const std::int32_t id = Udskrift(to.A());
            EXPECT_EQ(CEgenUdskriftFelterTabel(&to.A()).ReadFieldNames(id).size(), 1u);
            return [&to, id] {
                return CEgenUdskriftFelterTabel(&to.A()).Save({0, id, "Adresse"}, true);
            };
        },
        SletHosB,
        [](CToStationer& to, bool gjort) {
            // No field is left without its printout.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to, "EgenUdskrift"), "0");
            EXPECT_EQ(Antal(to, "EgenUdskriftFelter"), "0");
            ASSERT_EQ(to.Beskeder().Vist().size(), 1u) << to.Beskeder().Alle();
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "findes ikke længere"));
        },
    }),
    aendringer::Registrer({
        "print/CEgenUdskriftTabel.cpp CEgenUdskriftFelterTabel::Save",
        "ticks the same field on the printout",
        Forbered,
        [](CToStationer& to) {
            const std::int32_t id = Udskrift(to.A());
            return [&to, id] {
                return CEgenUdskriftFelterTabel(&to.A()).Save({0, id, "Adresse"}, true);
            };
        },
        [](CToStationer& to) {
            const std::int32_t id = Udskrift(to.B());
            ASSERT_TRUE(CEgenUdskriftFelterTabel(&to.B()).Save({0, id, "Adresse"}, true));
        },
        [](CToStationer& to, bool gjort) {
            // What both wanted is there, once; nothing to tell.
            EXPECT_TRUE(gjort);
            EXPECT_EQ(aendringer::Vaerdi(to.A(), "select count(*) from EgenUdskriftFelter "
                                                 "where feltnavn = 'Adresse'"),
                      "1");
            EXPECT_EQ(Antal(to, "EgenUdskriftFelter"), "2");
            EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "print/CEgenUdskriftTabel.cpp SaveRow",
        "deletes the printout being renamed",
        Forbered,
        [](CToStationer& to) {
            CEgenUdskriftData vist;
            EXPECT_TRUE(CEgenUdskriftTabel(&to.A()).ReadById(Udskrift(to.A()), vist));
            CEgenUdskriftData row = vist;
            row.navn = "Timer";
            return [&to, vist, row] {
                return CEgenUdskriftTabel(&to.A()).SkrivOver(vist, row) == Raekkeudfald::Gjort;
            };
        },
        SletHosB,
        [](CToStationer& to, bool gjort) {
            // Not made again under its new name, and told.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to, "EgenUdskrift"), "0");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "findes ikke længere"))
                << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "print/CEgenUdskriftTabel.cpp CEgenUdskriftFelterTabel::DeleteField",
        "deletes the printout a field is unticked on",
        Forbered,
        [](CToStationer& to) {
            // The window's table of fields, which read the printout's fields as it showed
            // them.
            const std::int32_t id = Udskrift(to.A());
            auto felter = std::make_shared<CEgenUdskriftFelterTabel>(&to.A());
            EXPECT_EQ(felter->ReadFieldNames(id).size(), 1u);
            return [felter, id] { return felter->DeleteField(id, "Navn"); };
        },
        SletHosB,
        [](CToStationer& to, bool) {
            // What both wanted gone is gone; nothing is made again.
            EXPECT_EQ(Antal(to, "EgenUdskrift"), "0");
            EXPECT_EQ(Antal(to, "EgenUdskriftFelter"), "0");
            EXPECT_TRUE(to.Beskeder().Vist().empty()) << to.Beskeder().Alle();
        },
    }),
    aendringer::Registrer({
        "print/CEgenUdskriftTabel.cpp SletEgenUdskrift",
        "ticks another field on the printout being deleted",
        Forbered,
        [](CToStationer& to) {
            const std::int32_t id = Udskrift(to.A());
            const auto vist = LaesVistEgenUdskrift(&to.A(), id);
            return [&to, id, vist] {
                CEgenUdskriftTabel udskrifter(&to.A());
                CEgenUdskriftFelterTabel felter(&to.A());
                return SletEgenUdskrift(udskrifter, felter, id, vist);
            };
        },
        [](CToStationer& to) {
            const std::int32_t id = Udskrift(to.B());
            ASSERT_TRUE(CEgenUdskriftFelterTabel(&to.B()).Save({0, id, "Adresse"}, true));
        },
        [](CToStationer& to, bool gjort) {
            // A field the user never saw is not deleted unseen: refused, told, all kept.
            EXPECT_FALSE(gjort);
            EXPECT_EQ(Antal(to, "EgenUdskrift"), "1");
            EXPECT_EQ(Antal(to, "EgenUdskriftFelter"), "2");
            EXPECT_TRUE(aendringer::Viser(to.Beskeder().Vist(), "ændret fra en anden"))
                << to.Beskeder().Alle();
        },
    }),
};

// What another screen stores between the rename dialog's read and its OK.
struct OmdoebTilfaelde
{
    const char* hvad;
    bool egen;
    std::vector<std::string> sql;
    bool gjort;
    const char* navn;
    const char* besked;
};

// The rename writes the name alone: a field ticked on the printout meanwhile is kept, this
// workstation's own rename from another window is written over, and another workstation's
// rename (there and back too) is refused in the designer's words.
TEST(EgenUdskriftOmdoeb, WritesTheNameAloneAndRefusesOnlyAnotherWorkstationsRename)
{
    const OmdoebTilfaelde tilfaelde[] = {
        {"the other workstation ticked a field", false,
         {"insert into EgenUdskriftFelter (selvudId, feltnavn) select id, 'Adresse' from "
          "EgenUdskrift"},
         true, "Timer", nullptr},
        {"this workstation's other window renamed it", true,
         {"update EgenUdskrift set navn = 'Løn 2'"}, true, "Timer", nullptr},
        {"the other workstation renamed it", false, {"update EgenUdskrift set navn = 'Løn 2'"},
         false, "Løn 2", "omdøbt fra en anden arbejdsstation"},
        {"the other workstation renamed it and back", false,
         {"update EgenUdskrift set navn = 'Løn 2'", "update EgenUdskrift set navn = 'Løn'"},
         false, "Løn", "omdøbt fra en anden arbejdsstation"},
    };
    for (const OmdoebTilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        CToStationer to;
        Forbered(to);
        CEgenUdskriftData vist;
        ASSERT_TRUE(CEgenUdskriftTabel(&to.A()).ReadById(Udskrift(to.A()), vist));
        CEgenUdskriftData row = vist;
        row.navn = "Timer";
        for (const std::string& sql : t.sql)
            aendringer::Koer(t.egen ? to.A() : to.B(), sql);
        to.Beskeder().Nye();
        EXPECT_EQ(CEgenUdskriftTabel(&to.A()).SkrivOver(vist, row) == Raekkeudfald::Gjort,
                  t.gjort)
            << to.Beskeder().Alle();
        EXPECT_EQ(aendringer::Vaerdi(to.A(), "select navn from EgenUdskrift"), t.navn);
        EXPECT_EQ(Antal(to, "EgenUdskriftFelter"), t.egen || t.gjort == false ? "1" : "2");
        const std::vector<std::string> beskeder = to.Beskeder().Nye();
        if (t.besked == nullptr)
            EXPECT_TRUE(beskeder.empty()) << to.Beskeder().Alle();
        else
        {
            EXPECT_TRUE(aendringer::Viser(beskeder, t.besked)) << to.Beskeder().Alle();
            EXPECT_FALSE(aendringer::Viser(beskeder, "Tabellen")) << to.Beskeder().Alle();
        }
    }
}

} // namespace
