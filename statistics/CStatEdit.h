#pragma once

#include "statistics/CStatFelt.h"

#include "platform/db/Stand.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;

/// The rules of the statistics edit form: the run's employees sorted by name, their
/// spells, the field values of the chosen spell and storing what the user corrects.
class CStatEdit
{
public:
    /// The salary forms in the order the form offers them.
    static const std::vector<std::pair<int, const char*>>& Aflformer();
    /// The position of a salary form code; -1 for a code outside the list.
    static int AflformPosition(int aflform);

    static constexpr const char* kKorrektionIkkeGemt =
        "Korrektionen kunne ikke gemmes. Intet er gemt, og den indtastede værdi står stadig i "
        "vinduet.";
    static constexpr const char* kKorrektionAendret =
        "Feltets korrektion er ændret fra en anden arbejdsstation, efter at den blev vist her. "
        "Intet er gemt; de gemte værdier vises nu.";
    static constexpr const char* kSpellVaek =
        "Perioden findes ikke længere i databasen (statistikken er dannet igen fra en anden "
        "arbejdsstation). Intet er gemt; vælg medarbejderen igen.";
    static constexpr const char* kSpellIkkeGemt =
        "Periodens oplysninger kunne ikke gemmes. Intet er gemt, og de indtastede værdier står "
        "stadig i vinduet.";

    struct Medarbejder
    {
        std::string cprNr;
        std::string navn;
        /// CPR number in display form, two blanks and the name.
        std::string tekst;
    };

    CStatEdit(CLoenDatabase* database, std::string seNr, int statid);
    ~CStatEdit();

    enum class Aabning
    {
        Aabnet,
        IngenMedarbejdere,
        /// The run or its employees could not be read, or the run is gone (told): nothing
        /// is to be shown or stored.
        IkkeLaest
    };
    /// Reads the run, builds its field lists and lists its employees.
    [[nodiscard]] Aabning Open();
    const CStatinfoData& Run() const { return m_run; }
    const std::vector<Medarbejder>& Medarbejdere() const { return m_medarbejdere; }

    /// The spells of the employee at the index.
    void LoadEmployee(int index);
    const std::vector<CStatcprData>& Spells() const { return m_spells; }
    /// "3. kvartal" for a Konjunktur run, else "01/01 - 31/12".
    std::string SpellText(const CStatcprData& spell) const;

    /// Computes the values of the spell at the index; the shown list follows its form.
    void LoadSpell(int index);
    /// The chosen spell as edited.
    CStatcprData& Spell() { return m_spell; }
    bool HasSpell() const { return m_spellIndex >= 0; }
    /// Writes what the user changed in the chosen spell since it was read over the spell as
    /// it now stands. False when it could not be written (told with the cause; the spell
    /// keeps its edits for another try), or when the start and end were changed elsewhere
    /// too (told; the spell is then as stored, equal to LoadedSpell()).
    [[nodiscard]] bool SaveSpell();
    const CStatcprData& LoadedSpell() const { return m_loadedSpell; }

    /// The hourly list is shown for salary forms 1 and 2.
    void SetHourly(bool hourly) { m_hourly = hourly; }
    bool IsHourly() const { return m_hourly; }
    CStatFeltListe& Shown() { return m_hourly ? m_koder.time : m_koder.generel; }

    /// Stores a field's correction: the first change adds a "Statrec" row, later ones
    /// update it; nothing when neither the fetched value nor the correction changed from
    /// the computed record. The record of the shown list takes the new values. False when
    /// nothing could be stored, told with the cause: the write failed, the spell's stored
    /// values could not be read (a correction would then become a second row of its field),
    /// the spell is gone, or another workstation changed the field's correction since it
    /// was shown (the shown list then holds the stored values).
    [[nodiscard]] bool SaveFieldValue(int index, double udtr, double korr);
    /// The last SaveFieldValue was refused for a change elsewhere and the shown list was
    /// read again: the form shows the stored values rather than the typed ones.
    bool FeltLaestIgen() const { return m_feltLaestIgen; }
    /// That refusal was for a value the user changed that another workstation changed too:
    /// the form keeps the user's correction as typed over the stored values, and a store
    /// again writes it.
    bool FeltBevaret() const { return m_feltBevaret; }
    /// Computes the chosen spell's values again (after the extract dialog). False when they
    /// could not all be read (told by the tables); corrections are not stored until they are.
    bool Recompute();

private:
    /// The spell's corrections (rettelser) and the row stored or refused (raekke), as read
    /// under blik, into both lists of values; blik becomes the values' look.
    void VisRettelser(const std::vector<CStatrecData>& rettelser, const CStatrecData& raekke,
                      platform::db::Stand blik);

    CLoenDatabase* m_database;
    std::string m_seNr;
    int m_statid;
    CStatinfoData m_run;
    CStatistikKoder m_koder;
    std::unique_ptr<CStatSumTabeller> m_tabeller;
    CStatcprTabel m_statcpr;
    std::vector<Medarbejder> m_medarbejdere;
    std::vector<CStatcprData> m_spells;
    /// Each spell's look: the list's, or the one its last store read it under.
    std::vector<platform::db::Stand> m_spellBlikke;
    /// The look the field values (m_koder) were last read under.
    platform::db::Stand m_feltBlik;
    int m_spellIndex = -1;
    CStatcprData m_spell;
    CStatcprData m_loadedSpell;
    bool m_hourly = false;
    bool m_feltLaestIgen = false;
    bool m_feltBevaret = false;
    /// The cause the spell's values could not all be read for; "" when they were read.
    std::string m_ikkeLaest;
};
