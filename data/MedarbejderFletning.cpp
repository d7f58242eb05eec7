#include "data/MedarbejderFletning.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejderPacking.h"
#include "data/MedarbejdereColumns.h"

#include <utility>
#include <vector>

namespace medarbejderfletning
{

namespace
{
using D = CMedarbejderData;
using Gruppe = fletning::Gruppe<D>;
using Member = tabelkolonner::Member<D>;

const char* Navn(const tabelkolonner::Kolonne<D>& kolonne)
{
    const char* caption = kolonne.roller.aendring.caption;
    return caption != nullptr ? caption : kolonne.field.name;
}

std::vector<Gruppe> Opstil()
{
    std::vector<Gruppe> navngivne;
    // A pension company's stored text holds its code with its name.
    const std::pair<std::string D::*, int D::*> selskaber[] = {
        {&D::pens_bank, &D::pens_indberet_format},
        {&D::kapital_bank, &D::kapital_indberet_format},
        {&D::amp_bank, &D::amp_indberet_format}};
    for (const auto& [navn, kode] : selskaber)
        for (const tabelkolonner::Kolonne<D>& kolonne : medarbejdere::kColumns)
            if (kolonne.member == Member(navn))
                navngivne.push_back({nullptr, {navn, kode}, Navn(kolonne)});
    for (const PakketFelt& felt : PakkedeFelter())
        navngivne.push_back({nullptr, {felt.member}, felt.navn});
    std::vector<std::pair<const char*, const char*>> feltnavne;
    for (const tabelkolonner::Kolonne<D>& kolonne : medarbejdere::kColumns)
        feltnavne.emplace_back(kolonne.field.name, Navn(kolonne));
    return fletning::Uden<D>(
        fletning::Grupper<D>(medarbejdere::kColumns, std::move(navngivne), feltnavne),
        {&D::cpr_nr, &D::se_nr, &D::nyeste, &D::bset});
}
} // namespace

std::span<const Gruppe> Grupper()
{
    static const std::vector<Gruppe> grupper = Opstil();
    return grupper;
}

std::optional<Laest> Laes(CMedarbejdereTabel& tabel, CLoenDatabase& db, std::int64_t id)
{
    Laest laest;
    if (!tabel.ReadStoredById(id, laest.gemt))
        return std::nullopt;
    std::vector<platform::db::VistRaekke> raekke = platform::db::LaesViste(
        db.GetDatabase(), CMedarbejdereTabel::kTableName, "rowid = ?", {id});
    if (raekke.empty())
        return std::nullopt;
    laest.raekke = std::move(raekke.front());
    return laest;
}

namespace
{
// The merge of a row that was read, and changed since: the row laid into rettet, the fields
// another workstation stored that rettet took (andres), or refused.
std::optional<Udfald> Flet(CLoenDatabase& db, const Laest& laest, const Laest& nu,
                           const CMedarbejderData& vist, CMedarbejderData& rettet,
                           Resultat& ud, std::vector<const fletning::Gruppe<D>*>& andres)
{
    // Only this workstation's own stores since: the user's fields are its latest word.
    const bool egne =
        platform::db::Tjek(db.GetDatabase(), {laest.raekke}) == platform::db::Syn::Som;
    const fletning::Resultat<D> flettet =
        fletning::Flet<D>(laest.gemt, vist, rettet, nu.gemt, Grupper(), egne);
    if (!flettet.modstrid.empty())
    {
        ud.modstrid = flettet.modstrid;
        return Udfald::Modstrid;
    }
    // The merge's row is the row as stored: only the fields it took from there are laid
    // into the record, whose other members the read derived.
    for (const fletning::Gruppe<D>& gruppe : Grupper())
        if (!fletning::Ens(rettet, flettet.raekke, gruppe))
        {
            fletning::Kopier(rettet, flettet.raekke, gruppe);
            ud.flettet = true;
            if (!egne)
                andres.push_back(&gruppe);
        }
    rettet.laestAftryk = nu.gemt.laestAftryk;
    rettet.laestId = nu.gemt.laestId;
    return std::nullopt;
}
} // namespace

Resultat Gem(CMedarbejdereTabel& tabel, CLoenDatabase& db, const std::optional<Laest>& laest,
             const CMedarbejderData& vist, CMedarbejderData& rettet,
             const std::function<bool(CMedarbejderData&)>& gem)
{
    Resultat ud;
    if (!laest || laest->raekke.id != rettet.laestId)
    {
        ud.udfald = gem(rettet) ? Udfald::Gemt : Udfald::Fejlet;
        if (ud.udfald == Udfald::Gemt && rettet.laestId != 0)
            ud.skrevet = Laes(tabel, db, rettet.laestId);
        return ud;
    }
    const CMedarbejderData givet = rettet;
    const auto afvist = [&](Udfald udfald) {
        rettet = givet;
        ud.udfald = udfald;
        ud.skrevet.reset();
        ud.flettet = false;
        return ud;
    };
    const std::optional<Laest> nu = Laes(tabel, db, laest->raekke.id);
    if (!nu && tabel.ReadFailed())
        return afvist(Udfald::Fejlet);
    // Gone, or as read: the store itself refuses a row gone or given to another employee.
    std::vector<const fletning::Gruppe<D>*> andres;
    if (nu && nu->raekke.felter != laest->raekke.felter)
        if (const std::optional<Udfald> afvisning = Flet(db, *laest, *nu, vist, rettet, ud, andres))
            return afvist(*afvisning);
    if (!gem(rettet))
        return afvist(Udfald::Fejlet);
    if (rettet.laestId != 0)
    {
        ud.skrevet = Laes(tabel, db, rettet.laestId);
        if (!ud.skrevet)
            return afvist(Udfald::Fejlet);
    }
    // What another workstation stored stays, unless the user changed the field too.
    for (const fletning::Gruppe<D>* gruppe : andres)
        if (!ud.skrevet || !fletning::Ens(ud.skrevet->gemt, nu->gemt, *gruppe))
            return afvist(Udfald::Modstrid);
    ud.udfald = Udfald::Gemt;
    return ud;
}

std::string ModstridTekst(const Resultat& resultat, const CMedarbejderData& rettet,
                          const std::string& derefter)
{
    if (!resultat.modstrid.empty())
        return fletning::ModstridTekst(resultat.modstrid, derefter);
    return CMedarbejdereTabel::ConflictMessage(rettet) + (derefter.empty() ? "" : "\n" + derefter);
}

} // namespace medarbejderfletning
