#pragma once

#include "data/CTabel.h"
#include "data/SkriveFejl.h"
#include "data/Fletning.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"

#include <functional>
#include <string>
#include <span>

/// Inside its caller's write transaction, a dialog's change of one row known by its id: the
/// row is read again by laest's id and the fields the user changed (rettet against laest)
/// are laid over it; every other field keeps what another workstation stored meanwhile.
/// Written only when it then differs. Gjort, rettet then the row as stored; Borte when the
/// row is gone; Fejlet when it could not be read or written, or when a field the user changed
/// was changed elsewhere too (modstrid naming it, rettet the row as stored); nothing told.
template <class R>
[[nodiscard]] Raekkeudfald FletRaekke(CTabel& tabel,
                                      std::span<const tabelkolonner::Kolonne<R>> kolonner,
                                      const R& laest, R& rettet,
                                      void (*laesRaekke)(R&, const platform::db::CDaoRecordset&),
                                      const std::function<bool(const R&)>& skriv,
                                      std::string& modstrid)
{
    static const std::vector<fletning::Gruppe<R>> kGrupper = fletning::Grupper<R>(kolonner, {});
    R nu{};
    bool fejlet = false;
    if (!tabelrows::ReadFirst(tabel, tabel.TableSql("select * from %s where id = ?"), {laest.id},
                              [&] { laesRaekke(nu, tabel.Recordset()); }, false, &fejlet))
        return fejlet ? Raekkeudfald::Fejlet : Raekkeudfald::Borte;
    const fletning::Resultat<R> flettet = fletning::Flet<R>(
        laest, laest, rettet, nu, kGrupper,
        fletning::KunEgne(tabel.GetLoenDatabase()->GetDatabase(), tabel.GetTableName()));
    if (!flettet.modstrid.empty())
    {
        modstrid = flettet.modstrid;
        rettet = nu;
        return Raekkeudfald::Fejlet;
    }
    const R& ny = flettet.raekke;
    if (!tabelkolonner::Equal(ny, nu, kolonner) && !skriv(ny))
        return Raekkeudfald::Fejlet;
    rettet = ny;
    return Raekkeudfald::Gjort;
}

/// A dialog's change of one row as its own transaction (FletRaekke in it): Gjort with rettet
/// the row as stored; Borte when the row is gone (told by the caller); a failure told once
/// with fejl and its cause, Fejlet; a field changed here and elsewhere told by name, Fejlet
/// with rettet the row as stored.
template <class R>
[[nodiscard]] Raekkeudfald GemRettetRaekke(CTabel& tabel,
                                           std::span<const tabelkolonner::Kolonne<R>> kolonner,
                                           const R& laest, R& rettet,
                                           void (*laesRaekke)(R&, const platform::db::CDaoRecordset&),
                                           const std::function<bool(const R&)>& skriv,
                                           const std::string& fejl)
{
    const skrivefejl::CSkrivning skrivning(tabel.GetLoenDatabase()->GetDatabase());
    Raekkeudfald udfald = Raekkeudfald::Fejlet;
    R gemt = rettet;
    std::string modstrid;
    if (tabelrows::StilleTransaktion(tabel.GetLoenDatabase(), [&] {
            udfald = FletRaekke<R>(tabel, kolonner, laest, gemt, laesRaekke, skriv, modstrid);
            return udfald == Raekkeudfald::Gjort;
        }))
    {
        rettet = gemt;
        return Raekkeudfald::Gjort;
    }
    if (udfald == Raekkeudfald::Borte)
        return udfald;
    if (!modstrid.empty())
    {
        rettet = gemt;
        platform::ui::Warning(fletning::ModstridTekst(modstrid, ""));
        return Raekkeudfald::Fejlet;
    }
    platform::ui::Warning(skrivning.Tekst(fejl));
    return Raekkeudfald::Fejlet;
}
