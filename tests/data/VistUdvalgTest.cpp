// A delete of the rows a condition selected when a screen read them: the rows gone meanwhile
// are no hindrance, a row another workstation changed, added or moved out is, and this
// workstation's own stores are taken as shown.
#include "app/Aendringer.h"

#include "data/VistUdvalg.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

const std::string kSe = "11111111";

// Adds one row for company kSe. The text serves as key as well, and the cases below pick a row by
// it with text = 'A'.
void Linje(CLoenDatabase& db, const char* tekst)
{
    aendringer::Koer(db, "insert into TF_Stock (persgrp, key, kode, se_nr, text) values "
                         "(-1, ?, 1, ?, ?)",
                     {tekst, kSe, tekst});
}

TEST(VistUdvalg, ADeleteChecksTheRowsShownAndTakesOwnStoresAsShown)
{
    using platform::db::Syn;
    struct Tilfaelde
    {
        const char* hvad;
        // Runs after the rows are read and before the check, with both workstations at hand: A is
        // the one that deletes, B the other one.
        std::function<void(aendringer::CToStationer&)> imens;
        Syn syn;
    };
    const Tilfaelde tilfaelde[] = {
        {"nothing", [](aendringer::CToStationer&) {}, Syn::Som},
        {"another workstation deletes a row",
         [](aendringer::CToStationer& to) {
             aendringer::Koer(to.B(), "delete from TF_Stock where text = 'A'");
         },
         Syn::Som},
        {"another workstation changes a row",
         [](aendringer::CToStationer& to) {
             aendringer::Koer(to.B(), "update TF_Stock set antal = 2 where text = 'A'");
         },
         Syn::Aendret},
        {"another workstation adds a row", [](aendringer::CToStationer& to) { Linje(to.B(), "C"); },
         Syn::Aendret},
        {"another workstation moves a row to another company",
         [](aendringer::CToStationer& to) {
             // The row still exists but no longer meets se_nr = ?, and that counts as a change;
             // the deleted row in the second case does not.
             aendringer::Koer(to.B(), "update TF_Stock set se_nr = '87654329' where text = 'A'");
         },
         Syn::Aendret},
        {"this workstation adds a row", [](aendringer::CToStationer& to) { Linje(to.A(), "C"); },
         Syn::Som},
        {"this workstation changes a row",
         [](aendringer::CToStationer& to) {
             aendringer::Koer(to.A(), "update TF_Stock set antal = 2 where text = 'A'");
         },
         Syn::Som},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        // Made anew for each case; the count of 2 asserted below also shows that no row is left
        // from the case before.
        aendringer::CToStationer to;
        {
            const platform::db::CAendring forbered("forbered", platform::db::kUdenSkaerm);
            aendringer::Firma(to, kSe, "Smeden");
            Linje(to.A(), "A");
            Linje(to.A(), "B");
        }
        // Taken before the case's own change: vist is the picture that the check later holds the
        // table against.
        const VistUdvalg vist = LaesVistUdvalg(&to.A(), "TF_Stock", "se_nr = ?", {kSe});
        ASSERT_EQ(vist.viste.size(), 2U);
        {
            const platform::db::CAendring imens("imens", platform::db::kUdenSkaerm);
            t.imens(to);
        }
        // Asked from A, so what B stored counts as another's change and what A stored as its own.
        EXPECT_EQ(TjekTilSletning(&to.A(), vist), t.syn);
    }
}

} // namespace
