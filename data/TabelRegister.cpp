/*
 * Keeps one list of table registrations that start-up and the operations on employees and
 * companies read in different orders. RegistrerTabeller() fills it through Registrer(), and the
 * ordering functions build fresh vectors of pointers into it. Those pointers, like the one from
 * Find(), are good only until the list changes: adding a table may move the elements and removing
 * one shifts them.
 */
#include "data/TabelRegister.h"

#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Programfejl.h"

#include <algorithm>
#include <utility>

namespace data::tabelregister
{

namespace
{
std::vector<Tabel>& Liste()
{
    // Constructed at the first call, so it exists however early a registration comes.
    static std::vector<Tabel> liste;
    return liste;
}
} // namespace

Tabel MedarbejderTabel(std::string navn, Lav lav)
{
    Tabel t;
    t.navn = std::move(navn);
    t.lav = std::move(lav);
    t.skiftCpr = kSkiftCpr;
    t.sletMedarbejder = kSletCpr;
    t.skiftSe = kSkiftSe;
    t.sletVirksomhed = kSletSe;
    return t;
}

void Registrer(Tabel tabel)
{
    for (Tabel& t : Liste())
        if (t.navn == tabel.navn)
        {
            // The whole entry is replaced, not merged: a statement missing from the new
            // registration is gone. The place in the list stays.
            t = std::move(tabel);
            return;
        }
    Liste().push_back(std::move(tabel));
}

void Afregistrer(const std::string& navn)
{
    std::erase_if(Liste(), [&navn](const Tabel& t) { return t.navn == navn; });
}

const std::vector<Tabel>& Tabeller()
{
    if (Liste().empty())
        Programfejl("tabelregistret er tomt; app::RegistrerTabeller() er ikke kaldt");
    return Liste();
}

std::vector<const Tabel*> Opstartsorden()
{
    std::vector<const Tabel*> orden;
    for (const Tabel& t : Tabeller())
        if (t.opstart)
            orden.push_back(&t);
    // The sort must be stable, since tables that keep the default place kNyTabel are equal and
    // have to stay in registration order.
    std::stable_sort(orden.begin(), orden.end(),
                     [](const Tabel* a, const Tabel* b) { return a->plads < b->plads; });
    return orden;
}

std::vector<const Tabel*> Raekkefoelge()
{
    std::vector<const Tabel*> raekkefoelge;
    // Two passes over the list: A, B, C with only B marked gives B, A, C.
    for (const bool foerst : {true, false})
        for (const Tabel& t : Tabeller())
            if (t.foerst == foerst)
                raekkefoelge.push_back(&t);
    return raekkefoelge;
}

const Tabel* Find(const std::string& navn)
{
    // Reads Liste() directly, so an empty register gives nullptr here instead of the program error
    // Tabeller() raises.
    for (const Tabel& t : Liste())
        if (t.navn == navn)
            return &t;
    return nullptr;
}

std::vector<std::string> Navne(const char* Tabel::*statement)
{
    // The braces select the initializer_list overload; without them the function would call
    // itself.
    return Navne({statement});
}

std::vector<std::string> Navne(std::initializer_list<const char* Tabel::*> statements)
{
    std::vector<std::string> navne;
    for (const Tabel& t : Tabeller())
        for (auto statement : statements)
            if (t.*statement != nullptr)
            {
                navne.push_back(t.navn);
                // One statement that is set is enough; going on would list the name once for each.
                break;
            }
    return navne;
}

void RegistrerTabeller()
{
    // Old payslips go, but every employee's newest row stays.
    constexpr const char* kSletLukkedeFoer =
        "delete from %s where nyeste=0 and slutdato>0 and slutdato<?";
    Tabel medarbejdere =
        MedarbejderTabel(CMedarbejdereTabel::kTableName, Klasse<CMedarbejdereTabel>());
    // The index step runs at every start-up, on a table just created as well as on one found.
    medarbejdere.opstart =
        Opret<CMedarbejdereTabel>([](CMedarbejdereTabel& tabel) { tabel.AddCurrentRowIndex(); });
    medarbejdere.brugernavn = "medarbejderens løndata";
    medarbejdere.plads = 2;
    medarbejdere.sletLoensedlerFoer = kSletLukkedeFoer;
    Registrer(std::move(medarbejdere));
    Tabel extra =
        MedarbejderTabel(CMedarbejdereExtraTabel::kTableName, Klasse<CMedarbejdereExtraTabel>());
    extra.opstart = Opret<CMedarbejdereExtraTabel>();
    extra.brugernavn = "lønperiodens øvrige oplysninger";
    extra.plads = 27;
    extra.sletLoensedlerFoer = kSletLukkedeFoer;
    Registrer(std::move(extra));
    // With no statements set, only start-up touches this table; changes to an employee or company
    // pass it by.
    Registrer({.navn = "SettingsExtra",
               .brugernavn = "indstillingerne",
               .opstart = Opret<CSettingsExtraTabel>(), .plads = 28});
}

} // namespace data::tabelregister
