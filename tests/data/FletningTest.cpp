// The merge of a screen's one-row change over the row as it stands now.
#include "data/Fletning.h"

#include <gtest/gtest.h>

namespace
{

struct Post
{
    int id = 0;
    std::string bemaerkning;
    double sats = 0;
    std::string regnr;
    std::string konto;
};

const tabelkolonner::Kolonne<Post> kKolonner[] = {
    {tabelkolonner::AutoId(), &Post::id},
    {tabelkolonner::Text("bemaerkning", 50), &Post::bemaerkning},
    {{"sats", platform::db::dbDouble, 8, platform::db::dbFixedField}, &Post::sats},
    {tabelkolonner::Text("regnr", 4), &Post::regnr},
    {tabelkolonner::Text("konto", 10), &Post::konto},
};

const std::pair<const char*, const char*> kFeltnavne[] = {{"sats", "Satsen"}};

const std::vector<fletning::Gruppe<Post>>& Grupper()
{
    static const std::vector<fletning::Gruppe<Post>> grupper = fletning::Grupper<Post>(
        std::span<const tabelkolonner::Kolonne<Post>>(kKolonner),
        {{"Reg.nr. og konto", {&Post::regnr, &Post::konto}}}, kFeltnavne);
    return grupper;
}

} // namespace

TEST(Fletning, AFieldChangedHereAndElsewhereIsRefusedByNameAndEveryOtherChangeIsKept)
{
    const Post laest{1, "Løn", 100, "1111", "0000111111"};
    struct Case
    {
        const char* navn;
        // What this screen's user and the other workstation each changed.
        void (*her)(Post&);
        void (*andetSted)(Post&);
        // "" when the row is written; else the refusal's name.
        std::string modstrid;
        Post skrevet;
    };
    const Case cases[] = {
        {"each a field of its own", [](Post& p) { p.sats = 120; },
         [](Post& p) { p.bemaerkning = "Overtid"; }, "", {1, "Overtid", 120, "1111", "0000111111"}},
        {"the same field, the same value", [](Post& p) { p.sats = 120; },
         [](Post& p) { p.sats = 120; }, "", {1, "Løn", 120, "1111", "0000111111"}},
        {"the same field, named by the screen", [](Post& p) { p.sats = 120; },
         [](Post& p) { p.sats = 130; }, "Feltet «Satsen»", laest},
        {"the same field, named by its column", [](Post& p) { p.bemaerkning = "Bonus"; },
         [](Post& p) { p.bemaerkning = "Overtid"; }, "Feltet «bemaerkning»", laest},
        {"one part of a group each", [](Post& p) { p.konto = "0000222222"; },
         [](Post& p) { p.regnr = "2222"; }, "Reg.nr. og konto", laest},
        {"nothing here", [](Post&) {}, [](Post& p) { p.sats = 130; }, "",
         {1, "Løn", 130, "1111", "0000111111"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        Post rettet = laest;
        c.her(rettet);
        Post nu = laest;
        c.andetSted(nu);
        // The record names each column the other workstation changed.
        std::vector<std::string> andre;
        for (const auto& [kolonne, aendret] :
             {std::pair<const char*, bool>{"bemaerkning", nu.bemaerkning != laest.bemaerkning},
              {"sats", nu.sats != laest.sats},
              {"regnr", nu.regnr != laest.regnr},
              {"konto", nu.konto != laest.konto}})
            if (aendret)
                andre.emplace_back(kolonne);
        const fletning::Resultat<Post> r = fletning::Flet<Post>(
            laest, rettet, nu, Grupper(), std::span<const std::string>(andre));
        EXPECT_EQ(r.modstrid, c.modstrid);
        if (!c.modstrid.empty())
            continue;
        EXPECT_EQ(r.raekke.bemaerkning, c.skrevet.bemaerkning);
        EXPECT_EQ(r.raekke.sats, c.skrevet.sats);
        EXPECT_EQ(r.raekke.regnr, c.skrevet.regnr);
        EXPECT_EQ(r.raekke.konto, c.skrevet.konto);
    }
}

TEST(Fletning, ARefusalTellsWhatChangedElsewhereAndThatNothingWasStored)
{
    const std::string felt = fletning::ModstridTekst("Feltet «Satsen»");
    EXPECT_NE(felt.find("Feltet «Satsen» er ændret fra en anden arbejdsstation"),
              std::string::npos);
    EXPECT_NE(felt.find("Intet er gemt herfra. De gemte værdier vises nu."), std::string::npos);
    const std::string gruppe = fletning::ModstridTekst("Reg.nr. og konto", "");
    EXPECT_NE(gruppe.find("De hører sammen"), std::string::npos);
    EXPECT_EQ(gruppe.find("vises nu"), std::string::npos);
}

// A field is another workstation's only when the record of changes names its column: a field
// this workstation stored from another screen meanwhile (it differs from the read, but no
// other program changed it) takes the user's value, and another workstation's change of one
// field never refuses the user's change of another.
TEST(Fletning, OnlyAColumnAnotherWorkstationChangedCanRefuseTheUsersField)
{
    const Post laest{1, "Løn", 100, "1111", "0000111111"};
    struct Case
    {
        const char* navn;
        // The row as it stands now, and the columns another program changed after the look.
        Post nu;
        std::vector<std::string> andre;
        std::string modstrid;
        Post skrevet;
    };
    const Case cases[] = {
        {"this workstation stored the user's field from another screen",
         {1, "Løn", 110, "1111", "0000111111"}, {}, "", {1, "Løn", 120, "1111", "0000111111"}},
        {"this workstation stored the field, the other workstation another one",
         {1, "Overtid", 110, "1111", "0000111111"}, {"bemaerkning"}, "",
         {1, "Overtid", 120, "1111", "0000111111"}},
        {"this workstation stored another field: kept",
         {1, "Egen", 100, "1111", "0000111111"}, {}, "", {1, "Egen", 120, "1111", "0000111111"}},
        {"the other workstation changed the user's field, its column named in another case",
         {1, "Løn", 130, "1111", "0000111111"}, {"SATS"}, "Feltet «Satsen»", {}},
        {"the other workstation changed the user's field to the user's value",
         {1, "Løn", 120, "1111", "0000111111"}, {"sats"}, "",
         {1, "Løn", 120, "1111", "0000111111"}},
        {"the other workstation changed a group the user left",
         {1, "Løn", 100, "2222", "0000111111"}, {"regnr"}, "",
         {1, "Løn", 120, "2222", "0000111111"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        Post rettet = laest;
        rettet.sats = 120;
        const fletning::Resultat<Post> r = fletning::Flet<Post>(
            laest, rettet, c.nu, Grupper(), std::span<const std::string>(c.andre));
        EXPECT_EQ(r.modstrid, c.modstrid);
        if (!c.modstrid.empty())
            continue;
        EXPECT_EQ(r.raekke.bemaerkning, c.skrevet.bemaerkning);
        EXPECT_EQ(r.raekke.sats, c.skrevet.sats);
        EXPECT_EQ(r.raekke.regnr, c.skrevet.regnr);
        EXPECT_EQ(r.raekke.konto, c.skrevet.konto);
    }
    // Both changed a group: refused when a column of it is the other's.
    Post rettet = laest;
    rettet.konto = "0000222222";
    const Post nu{1, "Løn", 100, "2222", "0000111111"};
    const std::vector<std::string> regnr = {"regnr"};
    EXPECT_EQ((fletning::Flet<Post>(laest, rettet, nu, Grupper(), regnr).modstrid),
              "Reg.nr. og konto");
    EXPECT_EQ((fletning::Flet<Post>(laest, rettet, nu, Grupper(), {}).modstrid), "");
}
