#pragma once

#include "data/CBeloebFormat.h"
#include "data/SkaermDato.h"
#include "data/TabelKolonner.h"

#include "platform/Text.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/VisteRaekker.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// How a screen's change is laid over its row as the row is read again under the write
/// lock: in each field the user changed since the screen read the row, the user's value; in
/// every other field what is stored now. Fields that only make sense together (a bank's
/// name, address, reg.nr. and account) are one value: the user's whole when the user changed
/// any of them, the stored whole otherwise. A field or group that another workstation
/// changed too since the screen read it (to another value than the user's) is refused and
/// named, so that neither store is lost unseen. Which fields another workstation changed is
/// the record of changes' word (platform::db::AndreFelter), never a difference from the read
/// alone: this workstation's own stores, from any of its screens, never refuse.
namespace fletning
{

template <class R>
using Felt = tabelkolonner::Member<R>;

/// Fields merged as one value.
template <class R>
struct Gruppe
{
    Gruppe(const char* gruppenavn, std::vector<Felt<R>> medlemmer,
           const char* enkeltnavn = nullptr, std::vector<std::string> kolonnenavne = {})
        : navn(gruppenavn), felter(std::move(medlemmer)), feltnavn(enkeltnavn),
          kolonner(std::move(kolonnenavne))
    {
    }

    /// The fields as a refusal names them ("Bankens navn, adresse, reg.nr. og
    /// kontonummer"); nullptr for a lone field, which the refusal names by feltnavn.
    const char* navn;
    std::vector<Felt<R>> felter;
    /// A lone field's name in a refusal ("Bemærkning"; the column's name where the screen
    /// gives none).
    const char* feltnavn;
    /// The columns the fields are stored in (Grupper adds those it finds by member). With
    /// none known, any column another workstation changed counts as a change of the group.
    std::vector<std::string> kolonner;
};

/// Whether another workstation changed the group: one of its columns is among andreFelter
/// (platform::db::AndreFelter of the row), or, for a group whose columns are not known, any
/// column is.
template <class R>
bool AndresGruppe(const Gruppe<R>& gruppe, std::span<const std::string> andreFelter)
{
    if (andreFelter.empty() || gruppe.kolonner.empty())
        return !andreFelter.empty();
    for (const std::string& kolonne : gruppe.kolonner)
        for (const std::string& felt : andreFelter)
            if (platform::text::EqualsNoCase(felt, kolonne))
                return true;
    return false;
}

/// How a refusal names a lone field, set apart from a group's name.
inline constexpr const char* kFeltet = "Feltet ";

/// The name a refusal gives a group: its own, or a lone field's as kFeltet «name».
template <class R>
std::string Navn(const Gruppe<R>& gruppe)
{
    return gruppe.navn != nullptr
               ? std::string(gruppe.navn)
               : std::string(kFeltet) + "«" + (gruppe.feltnavn != nullptr ? gruppe.feltnavn : "?")
                     + "»";
}

/// A group both the user and another workstation changed, as a refusal that keeps the user's
/// typing on the screen tells it: what the user typed and what is stored now, each as the
/// screen shows it.
struct Modstrid
{
    /// The refusal's name of the group (Navn).
    std::string navn;
    /// The label alone ("Fast løn"), or the group's name.
    std::string etiket;
    std::string skrevet;
    std::string gemt;
};

/// A member's value as a message shows it: an amount in Danish form ("31.000,00"), a date
/// dd-mm-yyyy ("ingen dato" for none), text in quotes, "ja" or "nej".
template <class R>
std::string VisVaerdi(const R& r, const Felt<R>& felt)
{
    return std::visit(
        [&r](auto member) -> std::string {
            using M = decltype(member);
            if constexpr (tabelkolonner::kIsEmpty<M>)
                return {};
            else if constexpr (std::is_same_v<M, double R::*>)
                return CBeloebFormat().Format(r.*member);
            else if constexpr (std::is_same_v<M, bool R::*>)
                return r.*member ? "ja" : "nej";
            else if constexpr (std::is_same_v<M, std::string R::*>)
                return "\"" + r.*member + "\"";
            else if constexpr (std::is_same_v<M, platform::CDateTime R::*>)
            {
                const std::string dato = SkaermDato(r.*member);
                return dato.empty() ? "ingen dato" : dato;
            }
            else
                return std::to_string(static_cast<long long>(r.*member));
        },
        felt);
}

/// The group's values as a message shows them, one after the other.
template <class R>
std::string VisVaerdi(const R& r, const Gruppe<R>& gruppe)
{
    std::string tekst;
    for (const Felt<R>& felt : gruppe.felter)
        if (!std::holds_alternative<std::monostate>(felt))
            tekst += (tekst.empty() ? "" : ", ") + VisVaerdi(r, felt);
    return tekst;
}

/// The group as a refusal that keeps the user's typing names it, with the user's values
/// (rettet) and those stored now (nu).
template <class R>
Modstrid Beskriv(const Gruppe<R>& gruppe, const R& rettet, const R& nu)
{
    return {Navn(gruppe),
            gruppe.navn != nullptr ? gruppe.navn
                                   : (gruppe.feltnavn != nullptr ? gruppe.feltnavn : "?"),
            VisVaerdi(rettet, gruppe), VisVaerdi(nu, gruppe)};
}

/// Every group that both the user (rettet against vist) and another workstation (nu against
/// laest) changed, to different values, in the groups' order.
template <class R>
std::vector<Modstrid> Modstrider(const R& laest, const R& vist, const R& rettet, const R& nu,
                                 std::span<const Gruppe<R>> grupper)
{
    std::vector<Modstrid> modstrider;
    for (const Gruppe<R>& gruppe : grupper)
        if (!Ens(rettet, vist, gruppe) && !Ens(nu, laest, gruppe) && !Ens(rettet, nu, gruppe))
            modstrider.push_back(Beskriv(gruppe, rettet, nu));
    return modstrider;
}

/// Every group that both the user (rettet against laest) and another workstation (a column
/// of it among andreFelter, and nu differs from laest in it) changed, to different values,
/// in the groups' order.
template <class R>
std::vector<Modstrid> Modstrider(const R& laest, const R& rettet, const R& nu,
                                 std::span<const Gruppe<R>> grupper,
                                 std::span<const std::string> andreFelter)
{
    std::vector<Modstrid> modstrider;
    for (const Gruppe<R>& gruppe : grupper)
        if (!Ens(rettet, laest, gruppe) && !Ens(nu, laest, gruppe)
            && AndresGruppe(gruppe, andreFelter) && !Ens(rettet, nu, gruppe))
            modstrider.push_back(Beskriv(gruppe, rettet, nu));
    return modstrider;
}

/// The end of a refusal that keeps the user's typing on the screen.
inline constexpr const char* kBevaret =
    "Det, du har skrevet, står stadig på skærmen; gem igen for at gemme det over det gemte.";

/// What a refusal tells of the groups both changed: that they were changed elsewhere and
/// nothing is stored from here, then a line for each ("Fast løn: du har skrevet 31.000,00;
/// gemt er nu 30.500,00"), then what the screen does (derefter; by default kBevaret, for a
/// screen that keeps the user's typing).
std::string BevaretTekst(std::span<const Modstrid> modstrider,
                         const std::string& derefter = kBevaret);

template <class R>
struct Resultat
{
    /// The row to write.
    R raekke;
    /// The group or field that both the user and another workstation changed, as its
    /// refusal names it (a lone field as kFeltet «name»); "" when the row can be written.
    std::string modstrid;
};

/// a and b hold the same values in the group's fields.
template <class R>
bool Ens(const R& a, const R& b, const Gruppe<R>& gruppe)
{
    for (const Felt<R>& felt : gruppe.felter)
    {
        const bool ens = std::visit(
            [&](auto member) {
                if constexpr (tabelkolonner::kIsEmpty<decltype(member)>)
                    return true;
                else
                    return a.*member == b.*member;
            },
            felt);
        if (!ens)
            return false;
    }
    return true;
}

/// The group's fields of fra copied into til.
template <class R>
void Kopier(R& til, const R& fra, const Gruppe<R>& gruppe)
{
    for (const Felt<R>& felt : gruppe.felter)
        std::visit(
            [&](auto member) {
                if constexpr (!tabelkolonner::kIsEmpty<decltype(member)>)
                    til.*member = fra.*member;
            },
            felt);
}

/// The row to write over nu, the row as it stands now, with laest the row as the screen read
/// it and rettet as the user left it: in each group the user changed (rettet differs from
/// laest) rettet's values, unless another workstation changed the group too (a column of it
/// among andreFelter, platform::db::AndreFelter of the row under the screen's look, and nu
/// differs from laest in it) to another value than the user's: the row is then refused
/// (modstrid naming the first such group or field). Every other group, and every field in no
/// group, keeps nu's values: what this workstation stored from another of its screens
/// meanwhile included.
template <class R>
Resultat<R> Flet(const R& laest, const R& rettet, const R& nu, std::span<const Gruppe<R>> grupper,
                 std::span<const std::string> andreFelter)
{
    Resultat<R> ud{nu, {}};
    for (const Gruppe<R>& gruppe : grupper)
    {
        if (Ens(rettet, laest, gruppe))
            continue;
        if (!Ens(nu, laest, gruppe) && AndresGruppe(gruppe, andreFelter)
            && !Ens(rettet, nu, gruppe))
        {
            ud.modstrid = Navn(gruppe);
            return ud;
        }
        Kopier(ud.raekke, rettet, gruppe);
    }
    return ud;
}

/// The groups of a table's columns: the named groups, then each column with a member that
/// none of them holds as a lone field, named by feltnavne where it holds the column's name
/// (pairs of column and name), else by the column's name.
template <class R>
std::vector<Gruppe<R>> Grupper(
    std::span<const tabelkolonner::Kolonne<R>> kolonner, std::vector<Gruppe<R>> navngivne,
    std::span<const std::pair<const char*, const char*>> feltnavne = {})
{
    std::vector<Gruppe<R>> grupper = navngivne;
    for (const tabelkolonner::Kolonne<R>& kolonne : kolonner)
    {
        if (kolonne.member.index() == 0)
            continue;
        bool navngivet = false;
        for (Gruppe<R>& gruppe : grupper)
            for (const Felt<R>& felt : gruppe.felter)
                if (felt == kolonne.member)
                {
                    navngivet = true;
                    gruppe.kolonner.push_back(kolonne.field.name);
                }
        if (navngivet)
            continue;
        const char* feltnavn = kolonne.field.name;
        for (const auto& [kolonnenavn, navn] : feltnavne)
            if (std::string_view(kolonnenavn) == kolonne.field.name)
                feltnavn = navn;
        grupper.push_back({nullptr, {kolonne.member}, feltnavn, {kolonne.field.name}});
    }
    return grupper;
}

/// The groups without the lone fields of these members: the keys that find the row, or a
/// value the store sets itself.
template <class R>
std::vector<Gruppe<R>> Uden(std::vector<Gruppe<R>> grupper, std::initializer_list<Felt<R>> felter)
{
    std::erase_if(grupper, [&](const Gruppe<R>& gruppe) {
        return gruppe.felter.size() == 1
               && std::find(felter.begin(), felter.end(), gruppe.felter.front()) != felter.end();
    });
    return grupper;
}

/// What a refused group or field is told: what changed elsewhere, that nothing from here was
/// stored, and then what the screen does (derefter).
inline std::string ModstridTekst(const std::string& modstrid,
                                 const std::string& derefter = "De gemte værdier vises nu.")
{
    if (modstrid.starts_with(kFeltet))
        return platform::text::Format(
                   "%s er ændret fra en anden arbejdsstation, efter at det blev vist her. "
                   "Intet er gemt herfra.",
                   modstrid.c_str())
               + (derefter.empty() ? "" : " " + derefter);
    return platform::text::Format(
               "%s er ændret fra en anden arbejdsstation, efter at de blev vist her. De hører "
               "sammen og gemmes kun samlet, så ændringerne herfra er ikke gemt.",
               modstrid.c_str())
           + (derefter.empty() ? "" : " " + derefter);
}

/// A row as a screen read it, with the look it was read under (platform::db::LaesStand,
/// taken before the read): what a merged store measures the user's change from.
template <class R>
struct Laest
{
    R raekke{};
    platform::db::Stand blik;
};

/// What a merged store came to.
enum class Udfald
{
    /// Written, or nothing to write.
    Gemt,
    /// Refused: a group or field the user changed was changed elsewhere too; nothing written.
    Modstrid,
    /// Not read or not written; nothing written, nothing told.
    Fejlet
};

/// Inside the caller's write transaction: the columns another running program changed after
/// blik in the row (the table's row id), or, for id 0, in the table's one row; a table left
/// without its row by another program counts as every column of the groups changed.
template <class R>
std::vector<std::string> AndreFelter(platform::db::CDaoDatabase& database,
                                     const platform::db::Stand& blik, const std::string& tabel,
                                     long long id, std::span<const Gruppe<R>> grupper)
{
    if (id != 0)
        return platform::db::AndreFelter(database, blik, tabel, id);
    std::vector<std::string> andre;
    const std::vector<platform::db::VistRaekke> raekker =
        platform::db::LaesViste(database, tabel, "");
    for (const platform::db::VistRaekke& raekke : raekker)
        for (std::string& felt : platform::db::AndreFelter(database, blik, tabel, raekke.id))
            andre.push_back(std::move(felt));
    if (raekker.empty()
        && platform::db::AndreHarAendret(database, blik, {platform::db::Omfang::Tabel(tabel)}))
    {
        andre.emplace_back("*");
        for (const Gruppe<R>& gruppe : grupper)
            andre.insert(andre.end(), gruppe.kolonner.begin(), gruppe.kolonner.end());
    }
    return andre;
}

/// The store of a screen's one-row change to a row of tabel: in one write transaction, laes
/// reads the row as it stands now (false when it could not be read; a missing row reads as
/// what it leaves), Flet lays the user's change over it, and skriv writes it when it differs.
/// A field is another workstation's only when another running program changed its column
/// after blik, the look the screen read laest under (AndreFelter: of the row id, when given,
/// a table of many rows; else of the table's one row). On Gemt rettet
/// becomes the row as stored, on Modstrid the row as it stands (modstrid naming the group),
/// and on both blik the look they were read under, for the screen that goes on showing
/// rettet. Engine failures are not told here: the caller tells its failure once, with the
/// cause (skrivefejl::CSkrivning).
template <class R>
Udfald GemFlettet(platform::db::CDaoDatabase& database, const std::string& tabel,
                  platform::db::Stand& blik, const R& laest, R& rettet,
                  std::span<const Gruppe<R>> grupper, const std::function<bool(R&)>& laes,
                  const std::function<bool(const R&)>& skriv, std::string& modstrid,
                  long long id = 0)
{
    try
    {
        platform::db::CTransaction transaction(database);
        R nu{};
        if (!laes(nu))
            return Udfald::Fejlet;
        Resultat<R> flettet =
            Flet<R>(laest, rettet, nu, grupper, AndreFelter(database, blik, tabel, id, grupper));
        // Read under the write lock: no other program's row is newer than nu.
        platform::db::Stand efter = platform::db::LaesStand(database);
        if (!flettet.modstrid.empty())
        {
            modstrid = flettet.modstrid;
            rettet = nu;
            blik = std::move(efter);
            return Udfald::Modstrid;
        }
        bool aendret = false;
        for (const Gruppe<R>& gruppe : grupper)
            aendret = aendret || !Ens(flettet.raekke, nu, gruppe);
        if (aendret && !skriv(flettet.raekke))
            return Udfald::Fejlet;
        transaction.Commit();
        rettet = flettet.raekke;
        blik = std::move(efter);
        return Udfald::Gemt;
    }
    catch (const platform::db::CDaoException&)
    {
        return Udfald::Fejlet;
    }
}

} // namespace fletning
