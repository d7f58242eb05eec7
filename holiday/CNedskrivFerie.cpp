/*
 * Works out a holiday write-down as dialog texts and carries the result into the caller's record
 * on Ok. The constructors fix the figures before the write-down as numbers; FillTexts derives the
 * other texts from these and from the days and amount to take. The records are held by pointer or
 * reference, so they must outlive the dialog objects.
 */
#include "holiday/CNedskrivFerie.h"

#include "platform/Text.h"

#include <cctype>

using platform::CDateTime;

namespace
{
constexpr std::size_t kMemoLength = 255;
} // namespace

// The balance already has this write-down deducted, so it is added back to get the figures before
// it. With a balance of 10 days and a write-down of 2, the fields show 12 before, 2 to take and 10
// after.
CNedskrivFerie::CNedskrivFerie(const CFerieregnskabData& saldo, CFerienedskrivData& nedskriv,
                               const CDateTime& payoutDate)
    : m_nyFerielov(true), m_nedskriv(&nedskriv), m_payoutDate(payoutDate),
      m_dageFoer(saldo.dage + nedskriv.dage), m_beloebFoer(saldo.godtg + nedskriv.godtg)
{
    FillTexts(nedskriv.dage, nedskriv.godtg);
    memo = nedskriv.memo;
    udbetal = IsPayoutShown() && nedskriv.slutdato == payoutDate &&
              nedskriv.slutdato.GetStatus() == payoutDate.GetStatus();
}

CNedskrivFerie::CNedskrivFerie(const CFerieregnskabData& foer, CFerieregnskabData& efter)
    : m_nyFerielov(false), m_efter(&efter), m_dageFoer(foer.dage), m_beloebFoer(foer.godtg)
{
    // The old-act rows hold balances, so the write-down is their difference: 25 days before and 20
    // after show as 5 to take.
    FillTexts(foer.dage - efter.dage, foer.godtg - efter.godtg);
    memo = efter.memo;
}

void CNedskrivFerie::FillTexts(double dageTilValue, double beloebTilValue)
{
    dageFoer = m_format.Format(m_dageFoer);
    beloebFoer = m_format.Format(m_beloebFoer);
    dageTil = m_format.Format(dageTilValue);
    beloebTil = m_format.Format(beloebTilValue);
    dageEfter = m_format.Format(m_dageFoer - dageTilValue);
    beloebEfter = m_format.Format(m_beloebFoer - beloebTilValue);
}

void CNedskrivFerie::Recalculate()
{
    FillTexts(m_format.Parse(dageTil), m_format.Parse(beloebTil));
}

void CNedskrivFerie::Udregn()
{
    // A balance of no days gives the rate 0 instead of a division by zero. With 10 days and 5000
    // before, the rate is 500, and 3 days give 1500.
    const double perDag = m_dageFoer != 0.0 ? m_beloebFoer / m_dageFoer : 0.0;
    beloebTil = m_format.Format(m_format.Parse(dageTil) * perDag);
    Recalculate();
}

std::string CNedskrivFerie::PayoutCaption() const
{
    if (!IsPayoutShown())
        return "Udbetal i nuværende periode";
    return "Udbetal i nuværende periode, slutdato: " + m_payoutDate.Format("%#d/%#m %Y");
}

void CNedskrivFerie::Ok()
{
    // The after texts are brought in line with what was typed last, since the old-act branch
    // stores them.
    Recalculate();
    const std::string kortMemo = platform::text::Left(memo, kMemoLength);
    if (m_nyFerielov)
    {
        m_nedskriv->dage = m_format.Parse(dageTil);
        m_nedskriv->godtg = m_format.Parse(beloebTil);
        m_nedskriv->memo = kortMemo;
        // Without the payout box the payout link is left alone, so that a write-down is
        // never unbound while its payout line stays among the pay lines.
        if (!IsPayoutShown())
            return;
        if (udbetal)
            m_nedskriv->slutdato = m_payoutDate;
        else
        {
            // An unticked box clears both the period end and tfid, while a ticked one sets the
            // period end and leaves tfid as it is.
            m_nedskriv->slutdato = CDateTime();
            m_nedskriv->tfid = 0;
        }
        return;
    }
    // Here the balance after is stored, not the days and amount taken.
    m_efter->dage = m_format.Parse(dageEfter);
    m_efter->godtg = m_format.Parse(beloebEfter);
    m_efter->memo = kortMemo;
}

int ParseOptjeningsaar(const std::string& text)
{
    int aar = 0;
    for (char c : platform::text::TrimLeft(text))
    {
        // The cast is needed because isdigit is undefined for negative char values. The limit
        // stops long input before aar can overflow: the largest result is 1000009. "2024/25" gives
        // 2024.
        if (!std::isdigit(static_cast<unsigned char>(c)) || aar > 100000)
            break;
        aar = aar * 10 + (c - '0');
    }
    return aar;
}

CFerieopgoerelse::CFerieopgoerelse(CFerieregnskabData& record) : m_record(record)
{
    dage = m_format.Format(record.dage);
    beloeb = m_format.Format(record.godtg);
}

void CFerieopgoerelse::Ok()
{
    m_record.dage = m_format.Parse(dage);
    m_record.godtg = m_format.Parse(beloeb);
}
