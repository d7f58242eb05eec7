#pragma once

#include "statistics/CStatTabeller.h"

#include "data/CMedarbejdereTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include <memory>
#include <string>
#include <vector>

/// One salary-statistics field: its number, its caption in the field list, the guidance
/// shown under it and whether it holds an amount (true) or a count (false).
struct CStatFelt
{
    int nummer = 0;
    std::string tekst;
    std::string hjaelp;
    bool beloeb = true;
};

/// One of the two field lists of a run with its parallel value records: entry i of
/// vaerdier belongs to felter[i].
struct CStatFeltListe
{
    std::vector<const CStatFelt*> felter;
    std::vector<CStatrecData> vaerdier;

    /// The index of the field with that number and kind; -1 when the list has none.
    int Find(int felt, bool beloeb) const;
};

/// The field definitions that apply to a run, in the hourly list (spells with salary
/// form 1 or 2) and the general list (all other forms). A definition in both lists is
/// one object; the value records of the lists are separate.
struct CStatistikKoder
{
    std::vector<std::unique_ptr<CStatFelt>> definitioner;
    CStatFeltListe time;
    CStatFeltListe generel;

    /// The list a spell of that salary form uses.
    CStatFeltListe& ListeFor(int aflform) { return ErTimeloen(aflform) ? time : generel; }
    static bool ErTimeloen(int aflform) { return aflform == 1 || aflform == 2; }
};

/// Builds the field lists of the run (they depend on its year and receiver), each value
/// record empty with the field's number and kind.
void FillStatistikKoder(CStatistikKoder& koder, const CStatinfoData& run);

/// The amount fields whose value is built in: an extract never stands for them.
bool ErIndbygget(int felt);

/// The tables the sums read, constructed once for all the spells of a run.
struct CStatSumTabeller
{
    explicit CStatSumTabeller(CLoenDatabase* database)
        : statrec(database), statudtr(database), medarbejdere(database), tillaeg(database),
          tael(database)
    {
    }
    CStatrecTabel statrec;
    CStatudtrTabel statudtr;
    CMedarbejdereTabel medarbejdere;
    CTillaegFradragTabel tillaeg;
    CTaelTabel tael;
};

/// Computes every value record of both lists for one spell: the stored corrections, the
/// fetched values from the spell's payslips, extracts and built-in sums, and the totals
/// (correction + fetched value). Several extract rows of one field add up; an employee's
/// own rows of a field replace the run-wide rows of that field. Writes nothing. False when
/// some row could not be read: the values then lack part of it.
bool SumStatistikKoder(CStatistikKoder& koder, const CStatinfoData& run,
                       const CStatcprData& spell, CStatSumTabeller& tabeller);
