#include "data/MedarbejderFletning.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejderPacking.h"
#include "data/MedarbejdereColumns.h"

#include "platform/db/Aendringslog.h"

#include <type_traits>
#include <utility>
#include <variant>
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

/// The packed column a member is stored in, found by packing a record with the member
/// changed; nullptr when packing tells none apart.
const char* PakketKolonne(const Member& member)
{
    D proeve;
    std::string fejl;
    const std::optional<PackedColumns> foer = PackColumns(proeve, fejl);
    std::visit(
        [&proeve](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, bool D::*>)
                proeve.*m = !(proeve.*m);
            else if constexpr (std::is_same_v<M, double D::*> || std::is_same_v<M, int D::*>
                               || std::is_same_v<M, long D::*>)
                proeve.*m += 1;
        },
        member);
    const std::optional<PackedColumns> efter = PackColumns(proeve, fejl);
    if (!foer || !efter)
        return nullptr;
    if (foer->fritlf_sundhed_beregn != efter->fritlf_sundhed_beregn)
        return "fritlf_sundhed_beregn";
    if (foer->kostlogi_fribil_beregn != efter->kostlogi_fribil_beregn)
        return "kostlogi_fribil_beregn";
    if (foer->fv_til_pens != efter->fv_til_pens)
        return "fv_til_pens";
    if (foer->sh_til_pens != efter->sh_til_pens)
        return "sh_til_pens";
    if (foer->sammensat_felt1 != efter->sammensat_felt1)
        return "sammensat_felt1";
    return nullptr;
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
    // A packed field's column is known by packing; one not found counts as changed by any
    // column another workstation changed.
    for (const PakketFelt& felt : PakkedeFelter())
    {
        navngivne.push_back({nullptr, {felt.member}, felt.navn});
        if (const char* kolonne = PakketKolonne(felt.member))
            navngivne.back().kolonner.push_back(kolonne);
    }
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
/// A value no calculation gives, in place of a field's own.
void Forgift(D& r, const fletning::Felt<D>& felt)
{
    std::visit(
        [&r](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, double D::*>)
                r.*member = r.*member * 3 + 1000003.25;
            else if constexpr (std::is_same_v<M, int D::*> || std::is_same_v<M, long D::*>)
                r.*member = r.*member * 3 + 7919;
            else if constexpr (std::is_same_v<M, bool D::*>)
                r.*member = !(r.*member);
            else if constexpr (std::is_same_v<M, std::string D::*>)
                r.*member += "\x7f";
            else if constexpr (std::is_same_v<M, platform::CDateTime D::*>)
                r.*member = platform::CDateTime((r.*member).GetOleDate() + 7919.0);
            else if constexpr (std::is_same_v<M, std::uint8_t D::*>)
                r.*member = static_cast<std::uint8_t>(r.*member ^ 0x5A);
        },
        felt);
}

/// Whether the calculation writes the group (an amount it computes), for a record like r:
/// a value put in its place does not survive the calculation.
bool Beregnet(const Beregning& beregning, const D& r, const Gruppe& gruppe)
{
    D proeve = r;
    for (const fletning::Felt<D>& felt : gruppe.felter)
        Forgift(proeve, felt);
    const D forgiftet = proeve;
    return beregning.beregn(proeve) && !fletning::Ens(proeve, forgiftet, gruppe);
}

/// A field both changed as a refusal names it: by the label the screen shows, else the
/// column's, with the user's value and the one stored now as the screen shows them.
fletning::Modstrid Navngiv(const Beregning& beregning, const Gruppe& gruppe, const D& rettet,
                           const D& nu)
{
    fletning::Modstrid modstrid = fletning::Beskriv(gruppe, rettet, nu);
    if (gruppe.navn != nullptr || gruppe.felter.size() != 1 || !beregning.skaermfelt)
        return modstrid;
    const std::optional<SkaermFelt> felt = beregning.skaermfelt(gruppe.felter.front());
    if (!felt || felt->Navn().empty())
        return modstrid;
    modstrid.etiket = felt->Navn();
    modstrid.navn = std::string(fletning::kFeltet) + "«" + modstrid.etiket + "»";
    // An amount as its field shows it: whole kroner where it takes no øre.
    if (const auto* beloeb = std::get_if<double D::*>(&gruppe.felter.front());
        beloeb != nullptr && felt->art.GetDecimaler() == 0)
    {
        CBeloebFormat format;
        modstrid.skrevet = format.FormatNoDecimals(rettet.**beloeb);
        modstrid.gemt = format.FormatNoDecimals(nu.**beloeb);
    }
    return modstrid;
}

// The merge of a row that was read, and changed since: the row laid into rettet and the
// fields another workstation stored that rettet took (andres); or refused.
std::optional<Udfald> Flet(CLoenDatabase& db, const Laest& laest, const Laest& nu,
                           const CMedarbejderData& vist, CMedarbejderData& rettet,
                           const Beregning& beregning, Resultat& ud,
                           std::vector<const Gruppe*>& andres)
{
    // The columns of this row another workstation changed since the read: this
    // workstation's own stores from any of its screens are never another's, and a pay line
    // or tax card another workstation stored for the employee is no change of these fields.
    const std::vector<std::string> andreFelter = platform::db::AndreFelter(
        db.GetDatabase(), laest.raekke.stand, laest.raekke.tabel, laest.raekke.id);
    const CMedarbejderData givet = rettet;
    for (const Gruppe& gruppe : Grupper())
    {
        if (fletning::Ens(nu.gemt, laest.gemt, gruppe))
            continue;
        const bool bruger = !fletning::Ens(givet, vist, gruppe);
        const bool anden =
            fletning::AndresGruppe(gruppe, std::span<const std::string>(andreFelter));
        if (bruger)
        {
            // Both changed it: an amount the calculation writes is computed again from the
            // merged fields; anything else keeps the user's value unless another
            // workstation changed it to another value: then it is refused.
            if (!anden || fletning::Ens(givet, nu.gemt, gruppe)
                || Beregnet(beregning, nu.gemt, gruppe))
                continue;
            // Every such field is named, not only the first.
            ud.modstrider.push_back(Navngiv(beregning, gruppe, givet, nu.gemt));
            continue;
        }
        // Stored since, left by the user: what is stored now.
        fletning::Kopier(rettet, nu.gemt, gruppe);
        ud.flettet = true;
        if (anden)
            andres.push_back(&gruppe);
    }
    if (!ud.modstrider.empty())
        return Udfald::Modstrid;
    rettet.laestId = nu.gemt.laestId;
    return std::nullopt;
}
} // namespace

Resultat Gem(CMedarbejdereTabel& tabel, CLoenDatabase& db, const std::optional<Laest>& laest,
             const CMedarbejderData& vist, CMedarbejderData& rettet, const Beregning& beregning)
{
    Resultat ud;
    if (!laest || laest->raekke.id != rettet.laestId)
    {
        ud.udfald = beregning.gem(rettet) ? Udfald::Gemt : Udfald::Fejlet;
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
    if (nu)
    {
        ud.navn = nu->gemt.navn;
        ud.cprNr = nu->gemt.cpr_nr;
    }
    // Gone, or as read: the store itself refuses a row gone or given to another employee.
    std::vector<const Gruppe*> andres;
    if (nu && nu->raekke.felter != laest->raekke.felter)
        if (const std::optional<Udfald> afvisning =
                Flet(db, *laest, *nu, vist, rettet, beregning, ud, andres))
            return afvist(*afvisning);
    // The merge judged this row field by field, the amounts the calculation computes again
    // from the merged fields included: the commit does not refuse the row for them.
    if (nu)
        platform::db::Kendt(db.GetDatabase(), laest->raekke.tabel, laest->raekke.id);
    if (!beregning.gem(rettet))
        return afvist(Udfald::Fejlet);
    if (rettet.laestId != 0)
    {
        ud.skrevet = Laes(tabel, db, rettet.laestId);
        if (!ud.skrevet)
            return afvist(Udfald::Fejlet);
    }
    // What another workstation stored stays, unless the calculation computes it again from
    // the merged fields.
    for (const Gruppe* gruppe : andres)
        if (!ud.skrevet
            || (!fletning::Ens(ud.skrevet->gemt, nu->gemt, *gruppe)
                && !Beregnet(beregning, nu->gemt, *gruppe)))
            return afvist(Udfald::Modstrid);
    ud.udfald = Udfald::Gemt;
    return ud;
}

std::string ModstridTekst(const Resultat& resultat, const std::string& derefter)
{
    if (!resultat.modstrider.empty())
        return fletning::ModstridTekst(resultat.modstrider.front().navn, derefter);
    CMedarbejderData hvem;
    hvem.navn = resultat.navn;
    hvem.cpr_nr = resultat.cprNr;
    return CMedarbejdereTabel::ConflictMessage(hvem) + (derefter.empty() ? "" : "\n" + derefter);
}

CMedarbejderData LagtOver(const CMedarbejderData& vist, const CMedarbejderData& rettet,
                          const CMedarbejderData& nu)
{
    // Merged as a store by this workstation alone would: nothing is refused.
    return fletning::Flet<D>(vist, rettet, nu, Grupper(), {}).raekke;
}

std::string BevaretTekst(std::span<const fletning::Modstrid> modstrider,
                         const CMedarbejderData& hvem)
{
    if (!modstrider.empty())
        return fletning::BevaretTekst(modstrider);
    return CMedarbejdereTabel::ConflictMessage(hvem) + "\n\n" + fletning::kBevaret;
}

} // namespace medarbejderfletning
