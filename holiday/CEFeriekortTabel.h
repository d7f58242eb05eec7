#pragma once

#include "data/Fletning.h"
#include "data/TabelKolonner.h"

#include "data/CTabel.h"

#include <string>

/// One holiday card of "EFeriekort": the amounts an eFeriekort states for one employee,
/// company and accrual year.
struct CEFeriekortData
{
    std::string cpr_nr;
    std::string se_nr;
    int aar = 0;
    int id = 0;
    double Ferieberettiget_loen_beloeb = 0.0;
    double Feriedage_ialt = 0.0;
    double Feriegodtgoerelse_procent = 0.0;
    double Sygeferiegodtgoerelse_beloeb = 0.0;
    double Feriepenge_pr_dag_beloeb = 0.0;
    double Feriegodtgoerelse_ialt_beloeb = 0.0;
    double Afregnet_AMbidrag_beloeb = 0.0;
    double Skattegrundlag_Feriegodtgoerelse_beloeb = 0.0;
    double Afregnet_Askat_beloeb = 0.0;
    double Netto_feriepenge_beloeb = 0.0;
    double SH_Fritvalgoverskud_beloeb = 0.0;
    double AMbidrag_beloeb = 0.0;
    double Skattegrundlag_SH_Fritvalg_beloeb = 0.0;
    double Askat_beloeb = 0.0;
    double SH_Fritvalgoverskud_netto_beloeb = 0.0;
    double Netto_til_ferie_ialt_beloeb = 0.0;

    /// The sixteen amounts back to 0; the keys stay.
    void Clear();
};

/// Table class of "EFeriekort": at most one card per employee, company and accrual year.
class CEFeriekortTabel : public CTabel
{
public:
    static constexpr const char* kTableName = "EFeriekort";

    explicit CEFeriekortTabel(CLoenDatabase* database);
    ~CEFeriekortTabel() override;

    int CreateTable() override;
    std::string GetTableName() const override { return kTableName; }

    /// The twenty columns in table order.
    static std::span<const tabelkolonner::Kolonne<CEFeriekortData>> Kolonner();
    static void ReadRow(CEFeriekortData& card, const platform::db::CDaoRecordset& rs);
    /// Sets every column but id.
    static void WriteRow(const CEFeriekortData& card, platform::db::CDaoRecordset& rs);

    /// The card of the employee and year; false when there is none or it could not be read
    /// (told with the cause), which failed, when given, tells apart.
    [[nodiscard]] bool Find(const std::string& cprNr, const std::string& seNr, int aar,
                            CEFeriekortData& card, bool* failed = nullptr);
    /// asNew adds a row (the database numbers it); otherwise the row with the card's id is
    /// updated and nothing is added when it is gone. With somLaest (the card as its screen
    /// read it, with its look) the row is read again in the write transaction and written
    /// only while it is still that card, or changed since by this workstation alone;
    /// aendret, when given, tells that another workstation changed it. False when nothing
    /// was saved.
    [[nodiscard]] bool Save(const CEFeriekortData& card, bool asNew,
                            const fletning::Laest<CEFeriekortData>* somLaest = nullptr,
                            bool* aendret = nullptr);
};
