#pragma once

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/TabelKolonner.h"

#include "platform/db/Stand.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CFirmaData;
class CUdskrift;

/// The year totals of one employee (dialog 140): the year-to-date values of a year's newest
/// period, shown for correction. A correction moves the difference into the column that
/// holds the sum of the earlier periods, so the period's own amounts stay untouched.
class CAarstotaler
{
public:
    static constexpr int kAntal = 32;

    /// One total: its edit (1031 to 1062) and caption.
    struct Post
    {
        int id;
        const char* caption;
    };
    static const std::array<Post, kAntal>& Poster();

    CAarstotaler(CLoenDatabase* database, std::string cprNr, std::string seNr);

    /// Reads the employee, the list of years (newest first) and the first year's values.
    void Aabn();
    bool HarPerioder() const { return m_harPerioder; }
    const std::vector<int>& GetAarListe() const { return m_aarListe; }
    /// The chosen year (0 without periods).
    int GetAar() const { return m_aar; }
    const CMedarbejderData& GetRecord() const { return m_record; }

    /// Stores the values shown, then shows the year at that list position.
    void VaelgAar(int index);
    /// Stores the totals the user changed into the period's row, read again in the write
    /// transaction: the row's other values are kept as stored, and a changed total that
    /// another workstation changed too refuses the whole (told). A total that would fall
    /// below 0 is stored as 0 and the user is told. Nothing is stored while the row shown
    /// was not read.
    void Gem();

    /// The values as shown or entered, in the order of Poster().
    std::array<double, kAntal>& Vaerdier() { return m_vaerdier; }
    /// The caption of the telephone/multimedia total (edit 1060) for the chosen year.
    std::string TelefonCaption() const;

    /// The printout of the values shown on the writer, starting at the page counter.
    void Udskriv(CUdskrift& writer, int& page, int toOutput, const CFirmaData& firma);

private:
    void Load(int index);
    /// Where a total goes: its receiving column and whether it has a floor of 0.
    struct Kolonne
    {
        double CMedarbejderData::*modtager;
        bool gulv;
    };
    Kolonne GetKolonne(int i) const;
    double Beregn(int i) const;
    /// The total i of a row of the employee.
    double Beregn(const CMedarbejderData& raekke, int i) const;
    /// Whether total i is computed from the stored column.
    bool BeregnesAf(int i, const tabelkolonner::Kolonne<CMedarbejderData>& kolonne) const;
    bool TelefonErFritlf() const;
    /// Reads the period row of the year shown (index in the year list) with its row id, in
    /// one snapshot; m_laest says whether it was read.
    void LaesRaekke(int index);
    void LaesRaekke(const std::function<bool()>& laes);

    CMedarbejdereTabel m_medarbejdere;
    std::string m_cprNr;
    std::string m_seNr;
    CMedarbejderData m_record;
    /// The row shown was read (a failed read has been told by the table).
    bool m_laest = false;
    /// The engine's row id of the period row shown (0 when none): the totals are stored in
    /// that very row, never in another that has its employee and end date now.
    long long m_raekkeId = 0;
    /// Where the count of changes stood when the row shown was read: a total another
    /// workstation changed after it is told apart from this workstation's own stores.
    platform::db::Stand m_blik;
    bool m_harPerioder = false;
    std::vector<int> m_aarListe;
    int m_aar = 0;
    std::array<double, kAntal> m_vaerdier{};
    CBeloebFormat m_fmt;
};
