#include "payentry/CArkModel.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CLoenRegler.h"
#include "employees/CSkattekortSide.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/PeriodeTestSupport.h"
#include "payments/CPensionRegler.h"
#include "payslips/CLoensedelKoersel.h"

#include "common/TabelLaesefejl.h"
#include "platform/Clock.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using testsupport::kSeA;
using lagring::Lukning;
using lagring::Udfald;

namespace
{

// A window that only records what the sheet asks of it.
class CTestVindue : public IArkVindue
{
public:
    // Keeps the field code, not the cell id, so a test can compare with 18 or an arkfelt constant
    // whatever row the cell belongs to.
    void FocusCell(CArkGitterFelt& cell) override { focused = cell.GetFieldCode(); }
    // Answers with what the test put in chosen; the initial -1 is taken by the model as a
    // cancelled choice. The counter shows whether the question was reached at all.
    int ChooseArchivedLine(const std::string&, const std::string&) override
    {
        ++archiveAsked;
        return chosen;
    }
    // Opens nothing and chooses nothing. A test that wants a line calls AddNewLine itself after
    // PressButton, in place of the menu choice.
    void ShowNewLineMenu(int, int) override { ++menus; }
    int focused = -1;
    int chosen = -1;
    int archiveAsked = 0;
    int menus = 0;
};

// Answers every message as Escape does in the program's boxes: "Ja" where the question
// names it the safe answer, else "Nej" or "Annuller".
class CEscape : public platform::ui::IMessageHook
{
public:
    // Takes the place of the hook in force and remembers it, so the messages of one block can be
    // answered differently from those of the rest of the test.
    CEscape() : m_previous(platform::ui::GetMessageHook()) { platform::ui::SetMessageHook(this); }
    // Puts the former hook back; expectations set on m_messages after the block depend on this.
    ~CEscape() override { platform::ui::SetMessageHook(m_previous); }
    // Gives the answer by the buttons offered: Ok for a plain message, No for a Yes/No question,
    // and Cancel for the rest, such as a question with three buttons.
    platform::ui::Answer Show(const std::string& text, const std::string&,
                              platform::ui::Buttons buttons, platform::ui::Icon) override
    {
        shown.push_back(text);
        switch (buttons)
        {
        case platform::ui::Buttons::Ok: return platform::ui::Answer::Ok;
        case platform::ui::Buttons::YesNo: return platform::ui::Answer::No;
        default: return platform::ui::Answer::Cancel;
        }
    }
    // The model comes here instead of to Show when the question has Yes as its safe answer, as on
    // a forced close. The buttons do not matter here.
    platform::ui::Answer ShowDefaultYes(const std::string& text, const std::string&,
                                        platform::ui::Buttons, platform::ui::Icon) override
    {
        shown.push_back(text);
        return platform::ui::Answer::Yes;
    }
    // Texts in the order shown, from both methods, so the count tells how many questions were put.
    std::vector<std::string> shown;

private:
    // Borrowed, not owned: it has to outlive this object, which holds when the object sits in an
    // inner block.
    platform::ui::IMessageHook* m_previous;
};

// Fixture for one company with its sheet. It adds the model, the recording window and the line
// table to the database and message expectations of PeriodeTest, and the helpers that store, read
// back and find fields.
class ArkModelTest : public testsupport::PeriodeTest
{
protected:
    // Today is set to 15 March 2024, inside the March period that Ansat gives, so rows are open
    // unless a test moves a disposition date. The window is handed over here in the body because
    // m_vindue is declared after m_model and does not exist while the model is built. The choices
    // are the field codes shown, sort order 0, and lines visible.
    ArkModelTest()
    {
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        m_model.SetSeNr(kSeA);
        m_model.SetVindue(&m_vindue);
        m_model.Valg() = {{0, 2, 9, 18, 19, 22}, 0, true};
    }
    // The clock is shared by the whole program, so the set time would otherwise follow into the
    // next test.
    ~ArkModelTest() override { platform::clock::Reset(); }

    // Builds an employee period for March 2024 without storing it, so a test can alter fields
    // before Gem. An empty number is allowed.
    CMedarbejderData Ansat(const std::string& cpr, const std::string& nr = {})
    {
        CMedarbejderData m = Medarbejder(cpr, testsupport::Periode(2024, 3, 1, 2024, 3, 31));
        m.medarbnr = nr;
        return m;
    }
    // Stores a line for the March period. The ASSERT leaves this helper and not the calling test,
    // but it still marks the test as failed.
    void Linje(const std::string& cpr, int kode, const std::string& text, double antal,
               double sats, bool atp = false)
    {
        CTillaegFradragData l;
        l.kode = kode;
        l.se_nr = kSeA;
        l.cpr_nr = cpr;
        l.startdato = CDateTime(2024, 3, 1);
        l.slutdato = CDateTime(2024, 3, 31);
        l.text = text;
        l.antal = antal;
        l.sats = sats;
        // The total is stored consistent with quantity and rate, 5 x 100 giving 500, so a later
        // difference comes from the sheet and not from the setup.
        l.total = RoundBeloeb(antal * sats);
        l.bATP = atp;
        ASSERT_TRUE(m_tf.WriteRow(l, true));
    }
    // Reads the current period afresh from the database. On a failed read the test is marked
    // failed and goes on with an empty record.
    CMedarbejderData Laes(const std::string& cpr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, cpr, m));
        return m;
    }
    // Reads the stored lines of the period ending 31 March, the end date that both Ansat and Linje
    // use. Another end date would find none of them.
    std::vector<CTillaegFradragData> Linjer(const std::string& cpr)
    {
        std::vector<CTillaegFradragData> lines;
        EXPECT_TRUE(m_tf.ReadPeriod(cpr, kSeA, CDateTime(2024, 3, 31), lines));
        return lines;
    }
    // Two employees in CPR order, the one named with a line "Tillæg" of 1 x 10, in a loaded
    // sheet.
    void ToAnsatteMedEnLinje(const std::string& cprMedLinje)
    {
        Gem(Ansat("0101800001"));
        Gem(Ansat("0101800002"));
        Linje(cprMedLinje, 1, "Tillæg", 1, 10);
        // The order is chosen before the load that applies it. Row 0 is then 0101800001 and row 1
        // is 0101800002, and the tests address them by those indexes.
        m_model.Valg().sortering = 0;
        m_model.LoadSheet();
    }
    CArkGitterFelt& Celle(int line, int code)
    {
        CArkGitterFelt* cell = m_model.FindLiveCell(line, code);
        EXPECT_NE(cell, nullptr) << "line " << line << " code " << code;
        return *cell;
    }
    // The index of the laid-out field of a row with that line and column.
    int Felt(int row, int line, int column)
    {
        const auto& felter = m_model.Felter();
        for (std::size_t i = 0; i < felter.size(); ++i)
            if (felter[i].row == row && felter[i].line == line && felter[i].column == column)
                return static_cast<int>(i);
        ADD_FAILURE() << "no field " << row << "/" << line << "/" << column;
        return -1;
    }
    // Gives the first button of the row with that caption, so "Slet" is the one on the row's first
    // line. Unlike Felt, it returns -1 without failing the test.
    int KnapFelt(int row, const std::string& caption)
    {
        const auto& felter = m_model.Felter();
        for (std::size_t i = 0; i < felter.size(); ++i)
            if (felter[i].row == row && felter[i].kind == arkfelt::kButton
                && felter[i].text == caption)
                return static_cast<int>(i);
        return -1;
    }

    // Built after the base fixture, so m_db is ready when its address is taken here and for the
    // model below.
    CTillaegFradragTabel m_tf{&m_db};
    CArkModel m_model{&m_db, m_settings};
    CTestVindue m_vindue;
};

// Loads the same four employees once per sort order. Number, end date, CPR number and stored order
// all differ, so the orders can be told apart by the resulting list of CPR numbers.
TEST_F(ArkModelTest, SortOrdersPlaceRowsAsTheirTableSays)
{
    // Stored in this order; the query without "order by" keeps it.
    CMedarbejderData a = Ansat("0101800005", "100");
    CMedarbejderData b = Ansat("0101800004", "12");
    CMedarbejderData c = Ansat("0101800003", "x7");
    CMedarbejderData d = Ansat("0101800002", "12");
    // The February end date puts this row last under orders 4 and 7. Its number equals that of the
    // row stored second, which shows that a tie under order 1 keeps the query order.
    d.slutdato = d.dispdato = CDateTime(2024, 2, 29);
    for (const auto& m : {a, b, c, d})
        Gem(m);
    struct Case
    {
        int order;
        std::vector<std::string> want;
    };
    // Under order 4 the three March rows come first, sorted as "x7" without a number, 12 and 100,
    // and the February row follows. Order 0 sorts by CPR number, while 9 and the unknown -1 leave
    // the rows as they were stored.
    const Case cases[] = {
        {0, {"0101800002", "0101800003", "0101800004", "0101800005"}},
        // Numeric: no number first, then 12 before 100, the two 12s in query order.
        {1, {"0101800003", "0101800004", "0101800002", "0101800005"}},
        // Newest end date first, then by number.
        {4, {"0101800003", "0101800004", "0101800005", "0101800002"}},
        {7, {"0101800003", "0101800004", "0101800005", "0101800002"}},
        {9, {"0101800005", "0101800004", "0101800003", "0101800002"}},
        {-1, {"0101800005", "0101800004", "0101800003", "0101800002"}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.order);
        // The order takes effect at the load, so changing it without LoadSheet would leave the
        // former list in place.
        m_model.Valg().sortering = k.order;
        m_model.LoadSheet();
        EXPECT_EQ(m_model.CprNumre(), k.want);
    }
}

// Three employees are stored alike except for one flag, so the flag alone decides: stoppet set
// keeps a row out, and so does nyeste cleared.
TEST_F(ArkModelTest, StoppedAndClosedRowsStayOut)
{
    Gem(Ansat("0101800001"));
    CMedarbejderData stoppet = Ansat("0101800002");
    stoppet.stoppet = true;
    Gem(stoppet);
    CMedarbejderData lukket = Ansat("0101800003");
    lukket.nyeste = false;
    Gem(lukket);
    m_model.LoadSheet();
    EXPECT_EQ(m_model.CprNumre(), std::vector<std::string>{"0101800001"});
}

// Follows one row from locked to unlocked and back, with two open rows beneath it to move on to.
TEST_F(ArkModelTest, ADispositionDateBeforeTodayLocksTheRowUntilUnlocked)
{
    struct Case
    {
        CDateTime disp;
        bool locked;
    };
    // The limit is the day and not the time: the clock stands at 9:00 on 15 March, and a date of
    // 15 March at midnight still leaves the row open. An empty date does not lock either, although
    // it would sort before today.
    const Case cases[] = {{CDateTime(2024, 3, 14), true},
                          {CDateTime(2024, 3, 15), false},
                          {CDateTime(), false}};
    std::string cpr = "0101800001";
    for (const Case& k : cases)
    {
        CMedarbejderData m = Ansat(cpr);
        m.dispdato = k.disp;
        Gem(m);
        // Raises the last digit for the next CPR number, 0101800001 to 0101800002, so sort order 0
        // gives the rows in the order of the cases.
        ++cpr.back();
    }
    m_model.Valg().linjer = false;
    m_model.LoadSheet();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(m_model.IsLocked(row), cases[row].locked) << row;

    // Only the locked row's "Lås op" can be entered; its first column starts at 50 all
    // the same.
    const int laasOp = Felt(0, 0, 0);
    EXPECT_EQ(m_model.Felter()[laasOp].text, "Lås op");
    EXPECT_EQ(m_model.Felter()[laasOp + 1].left, 50);
    EXPECT_TRUE(m_model.IsEnterable(laasOp));
    EXPECT_EQ(m_model.FindFirstField(), laasOp);
    // Being current is not enough to open a locked row: its cells exist but are disabled, and
    // moving to the next field skips the rest of the row.
    EXPECT_FALSE(Celle(0, 18).windowEnabled);
    EXPECT_EQ(m_model.FindNextField(laasOp), Felt(1, 0, 3)); // next row's "Fast løn"

    m_messages.Expect("Evt. ændringer foretages efter dispositionsdatoen");
    // Takes the index of the button's field. Afterwards the cells are enabled, the button is
    // hidden and the focus goes to "Fast løn", the row's first field for typing.
    m_model.UnlockRow(laasOp);
    EXPECT_TRUE(Celle(0, 18).windowEnabled);
    EXPECT_FALSE(m_model.Gitter().GetUnlockCell()->windowShown);
    EXPECT_EQ(m_vindue.focused, 18);

    // Leaving the row locks it again.
    m_model.OnNavigate(Celle(0, 18).GetId(), 3);
    EXPECT_EQ(m_model.GetCurrentRow(), 1);
    EXPECT_FALSE(m_model.IsUnlocked());
    // The click is refused because row 0 is locked again; coming back takes a new "Lås op".
    EXPECT_FALSE(m_model.ClickField(Felt(0, 0, 3)));
}

// Commits the row first unchanged and then changed, and checks what reaches the employee, the
// line, the counter and the painted field.
TEST_F(ArkModelTest, CommitSavesOnlyAChangedRowRecomputedWithItsCounters)
{
    // The pay line stored below has kode 1, the counter's tfkode, and a text starting with the
    // counter's txt in another case. Its quantity is therefore what the counter holds for the
    // period after the commit.
    CTaellevaerkData taeller;
    taeller.se_nr = kSeA;
    taeller.navn = "Lørdagstimer";
    taeller.type = 1;
    taeller.tfkode = 1;
    taeller.txt = "lørdag";
    taeller.udpertxt = "Lørdagstimer i perioden";
    ASSERT_TRUE(CTaellevaerkTabel(&m_db).WriteRow(taeller, true));
    CMedarbejderData m = Ansat("0101800001");
    // Doubles as a trace of writing: storing a changed row clears this mark, so finding it set
    // after the first CommitRow shows that the row was left alone.
    m.bset = true;
    m.md_fradrag = 1234.56; // decimals the tax-card cell does not show
    Gem(m);
    Linje("0101800001", 1, "Lørdagstillæg", 5, 100);
    m_model.LoadSheet();
    // The cell cuts the decimals off, 1234.56 to "1.234". Reading the cell back on commit would
    // lose the 56 øre, so an untouched cell must leave the stored value as it is; the saved
    // md_fradrag is checked for this below.
    EXPECT_EQ(Celle(0, 9).windowText, "1.234");

    // Moving on without a change writes nothing.
    ASSERT_TRUE(m_model.CommitRow());
    EXPECT_TRUE(Laes("0101800001").bset);
    EXPECT_FALSE(m_model.IsChanged());

    // Taken before the change as the level to compare with: a higher fixed pay has to give a
    // higher payout, which shows that the row was recomputed and not just stored.
    const double udbetaling = Laes("0101800001").udbetaling;
    Celle(0, 18).windowText = "30.000,00";
    // A change on the employee line and one on a pay line go through the same CommitRow.
    Celle(1, arkfelt::kLinjeAntal).windowText = "7,5";
    ASSERT_TRUE(m_model.CommitRow());
    const CMedarbejderData saved = Laes("0101800001");
    EXPECT_DOUBLE_EQ(saved.fast_lon, 30000);
    EXPECT_FALSE(saved.bset);
    EXPECT_DOUBLE_EQ(saved.md_fradrag, 1234.56);
    EXPECT_GT(saved.udbetaling, udbetaling);
    EXPECT_DOUBLE_EQ(Linjer("0101800001").at(0).antal, 7.5);
    CTaelData value;
    // The result 0 means the value was found, and it is asserted before the value is used.
    ASSERT_EQ(CTaelTabel(&m_db).FindValueForPeriod(1, kSeA, "0101800001",
                                                   CDateTime(2024, 3, 31), value),
              0);
    EXPECT_DOUBLE_EQ(value.periode, 7.5);
    // The painted field shows the stored, formatted value.
    EXPECT_EQ(m_model.Felter()[Felt(0, 0, 3)].text, "30.000,00");
}

// The row and its lines are stored as one unit: a failure in either leaves both as they were.
TEST_F(ArkModelTest, ARowThatCannotBeStoredKeepsItsLinesAndTheFocus)
{
    ToAnsatteMedEnLinje("0101800001");
    // Set after the load and for updates of the employee table alone, so the line's own write
    // still succeeds and has to be rolled back.
    testsupport::FailOn(m_db, "Medarbejdere", "UPDATE");
    Celle(0, 18).windowText = "30.000";
    Celle(1, arkfelt::kLinjeAntal).windowText = "4";
    m_messages.Expect("kunne ikke gemmes, og intet af den er gemt");
    // Clicking into row 1 first commits row 0. As that fails, the click is refused and the typed
    // text stays for another try.
    EXPECT_FALSE(m_model.ClickField(Felt(1, 0, 3)));
    EXPECT_EQ(m_model.GetCurrentRow(), 0);
    EXPECT_EQ(Celle(0, 18).windowText, "30.000");
    // The line written before the row failed went back with it.
    EXPECT_DOUBLE_EQ(Linjer("0101800001").at(0).antal, 1);
    // 20000 is the fixed pay the employee was stored with, since Ansat sets none itself.
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 20000);
}

// A refused text has to block every way out of the row that would store it or act on another row,
// with the same message each time.
TEST_F(ArkModelTest, AnAmountCellRefusesTextThatIsNoAmount)
{
    Gem(Ansat("0101800001"));
    Gem(Ansat("0101800002"));
    m_model.Valg().sortering = 0;
    m_model.LoadSheet();
    // A valid text typed beside the bad one. It must not be stored on its own, which the check of
    // antal_timer against 0 shows further down.
    Celle(0, 19).windowText = "37";
    Celle(0, 18).windowText = "1a5000";
    m_messages.Expect("Fast løn: \"1a5000\" er ikke et beløb.");
    // Leaving the cell reports the text but does not clear or replace it, so the user can correct
    // it.
    m_model.OnFocusLost(Celle(0, 18).GetId());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Celle(0, 18).windowText, "1a5000");
    // Leaving the row is refused too: it stays with the text, and nothing of it is stored.
    m_messages.Expect("Fast løn: \"1a5000\" er ikke et beløb.");
    EXPECT_FALSE(m_model.ClickField(Felt(1, 0, 3)));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_model.GetCurrentRow(), 0);
    EXPECT_EQ(m_vindue.focused, 18);
    // The model's own focus and the window's have to agree; otherwise the next key would start
    // from another cell than the one shown.
    EXPECT_EQ(m_model.GetFocusId(), Celle(0, 18).GetId());
    EXPECT_EQ(Celle(0, 18).windowText, "1a5000");
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 20000);
    EXPECT_DOUBLE_EQ(Laes("0101800001").antal_timer, 0);
    // So is every other command on a row, before it asks or shows anything.
    const std::pair<const char*, std::function<void()>> kommandoer[] = {
        {"Luk, hvor arket kan blive",
         [&] { EXPECT_EQ(m_model.Gem(Lukning::KanBlive), Udfald::Afvist); }},
        {"Nyt tillæg/fradrag",
         [&] { m_model.PressButton(KnapFelt(0, "Nyt tillæg/fradrag"), 0, 0); }},
        {"Nyt tillæg/fradrag i en anden række",
         [&] { m_model.PressButton(KnapFelt(1, "Nyt tillæg/fradrag"), 0, 0); }},
        {"Nyt tillæg/fradrag som cellens knap",
         [&] { m_model.OnCellCommand(Celle(1, arkfelt::kNytTillaeg).GetId()); }},
        {"Hent fra arkiv...", [&] { m_model.FetchArchivedLine(KnapFelt(1, "Hent fra arkiv...")); }},
    };
    for (const auto& [navn, kommando] : kommandoer)
    {
        SCOPED_TRACE(navn);
        m_messages.Expect("Fast løn: \"1a5000\" er ikke et beløb.");
        kommando();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_model.GetCurrentRow(), 0);
        EXPECT_EQ(Celle(0, 18).windowText, "1a5000");
    }
    // Both counters are still 0: the row was checked before the menu or the archive question was
    // opened.
    EXPECT_EQ(m_vindue.menus, 0);
    EXPECT_EQ(m_vindue.archiveAsked, 0);
    EXPECT_TRUE(Linjer("0101800001").empty());
    EXPECT_TRUE(Linjer("0101800002").empty());
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 20000);
    // A close that cannot stay goes on, and answers what happened: the row was not stored.
    m_messages.Expect("Fast løn: \"1a5000\" er ikke et beløb.");
    // A forced close gets the same answer as one that can stay; the caller learns from Afvist that
    // the text was not stored.
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Afvist);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 20000);
    // Once the text is an amount the same row can be committed, so the refusals left nothing
    // locked behind them.
    Celle(0, 18).windowText = "21.000";
    EXPECT_TRUE(m_model.CommitRow());
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 21000);
}

// Two ways of reading typed numbers must not drift apart: each text is read by the rules of the
// pay view and typed into the sheet, and both must give the same value or the same refusal.
TEST_F(ArkModelTest, TypedNumbersReadAsThePayViewsFieldsReadThem)
{
    // Each text through the sheet's cells and the pay view's fields for the same values:
    // an amount (Fast løn, a line's rate, a pension amount), hours (Antal timer) and whole
    // kroner (Månedsfradrag). Nothing: refused.
    struct Case
    {
        const char* tekst;
        // One expected value for each kind of field; an empty optional means that the kind refuses
        // the text.
        std::optional<double> beloeb;
        std::optional<double> timer;
        std::optional<double> kroner;
    };
    const std::optional<double> nej;
    // A comma takes at most two decimals, so "32,500" is refused and not read as 32.5 or 32500.
    // Thousands are grouped throughout or not at all: "4.300" and "4 300" give 4300, while
    // "4300.000" and "43000 000" are refused.
    const Case cases[] = {
        {"32,500", nej, nej, nej},
        {"100,001", nej, nej, nej},
        {"15600,555", nej, nej, nej},
        {"4300.000", nej, nej, nej},
        {"15000.500", nej, nej, nej},
        {"43000 000", nej, nej, nej},
        {"4.300", 4300, 4300, 4300},
        {"4 300", 4300, 4300, 4300},
        // Hours stop below a million; a deduction has no øre.
        {"1.234.567,89", 1234567.89, nej, nej},
        {"15.000,50", 15000.5, 15000.5, nej},
    };
    const std::string cpr = "0101800001";
    Gem(Ansat(cpr));
    Linje(cpr, 1, "Tillæg", 1, 10);
    m_model.LoadSheet();
    struct Kolonne
    {
        int line;
        int code;
        const char* navn;
        // Points at the member of Case that holds the expectation for this cell, so one loop
        // serves cells of different kinds.
        std::optional<double> Case::*want;
    };
    // Two cells on the employee line and one on the pay line. Whole kroner are checked through the
    // pay view's rule alone.
    const Kolonne celler[] = {{0, 18, "Fast løn", &Case::beloeb},
                            {0, 19, "Antal timer", &Case::timer},
                            {1, arkfelt::kLinjeSats, "Sats", &Case::beloeb}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(CLoenRegler::Felt(CLoenRegler::ID_FAST_LON).art.Tal(c.tekst), c.beloeb);
        EXPECT_EQ(CPensionRegler::Arter()[0].Tal(c.tekst), c.beloeb);
        EXPECT_EQ(CLoenRegler::Felt(CLoenRegler::ID_ANTAL_TIMER).art.Tal(c.tekst), c.timer);
        EXPECT_EQ(CSkattekortSide::FradragArt().Tal(c.tekst), c.kroner);

        // The stored row before the case, for comparison when a refusal means that nothing may be
        // written.
        const CMedarbejderData foer = Laes(cpr);
        for (const Kolonne& celle : celler)
        {
            SCOPED_TRACE(celle.navn);
            CArkGitterFelt& felt = Celle(celle.line, celle.code);
            // Kept so that a refused text can be replaced after its check; left in place, it would
            // also stop the commit for the cells that follow.
            const std::string vist = felt.windowText;
            felt.windowText = c.tekst;
            const std::optional<double> want = c.*celle.want;
            // A refusal names the field and the value as typed.
            if (!want)
                m_messages.Expect(std::string(celle.navn) + ": ");
            m_model.OnFocusLost(felt.GetId());
            EXPECT_TRUE(m_messages.AllShown());
            if (!want)
            {
                // The message has to quote the text as typed, not a cleaned or partly read form of
                // it.
                EXPECT_NE(m_messages.Shown().back().find(c.tekst), std::string::npos);
            }
            // An accepted text is replaced by the formatted value, and a refused one stays exactly
            // as typed.
            EXPECT_EQ(felt.windowText, want ? CBeloebFormat().Format(*want) : c.tekst);
            if (!want)
            {
                // The row is not stored with a refused text in it.
                m_messages.Expect(std::string(celle.navn) + ": ");
                EXPECT_FALSE(m_model.CommitRow());
                EXPECT_TRUE(m_messages.AllShown());
                felt.windowText = vist;
            }
        }
        // With "1.234.567,89" the amount is accepted but the hours are not, so the row was not
        // stored. The accepted texts stay in their cells without harm, as the next case types over
        // them.
        if (!c.beloeb || !c.timer)
        {
            EXPECT_TRUE(Laes(cpr).IsEqual(foer));
            continue;
        }
        // Reached when both amount and hours were accepted. A single commit then stores the three
        // cells, and each is read back from its own table.
        ASSERT_TRUE(m_model.CommitRow());
        EXPECT_DOUBLE_EQ(Laes(cpr).fast_lon, *c.beloeb);
        EXPECT_DOUBLE_EQ(Laes(cpr).antal_timer, *c.timer);
        EXPECT_DOUBLE_EQ(Linjer(cpr).at(0).sats, *c.beloeb);
    }
}

// The total is 7.5 x 120.25 = 901.875, shown and stored as 901.88. One cell loses the focus, yet
// the total uses the new text of both, so the rate is read from its cell and not from the stored
// line.
TEST_F(ArkModelTest, LeavingAntalOrSatsShowsTheRoundedTotal)
{
    Gem(Ansat("0101800001"));
    Linje("0101800001", 1, "Tillæg", 1, 1);
    m_model.LoadSheet();
    Celle(1, arkfelt::kLinjeSats).windowText = "120,25";
    Celle(1, arkfelt::kLinjeAntal).windowText = "7,5";
    m_model.OnFocusLost(Celle(1, arkfelt::kLinjeAntal).GetId());
    EXPECT_EQ(Celle(1, arkfelt::kLinjeAntal).windowText, "7,50");
    EXPECT_EQ(Celle(1, arkfelt::kLinjeTotal).windowText, "901,88");
    ASSERT_TRUE(m_model.CommitRow());
    EXPECT_DOUBLE_EQ(Linjer("0101800001").at(0).total, 901.88);
}

// Adds three lines to a row that has kode 1 and kode 3. Their kinds go 1, 3 to 1, 2, 3, then 1, 2,
// 3, 4 and last 1, 1, 2, 3, 4, so the order by kind holds and a new line goes after those of its
// own kind.
TEST_F(ArkModelTest, NewLinesTakeTheirKindsCellsAndPlace)
{
    Gem(Ansat("0101800001"));
    Linje("0101800001", 1, "Tillæg", 1, 10);
    Linje("0101800001", 3, "Efter skat", 1, 10);
    m_model.LoadSheet();
    struct Case
    {
        int kode;
        int line;
        std::vector<int> readOnlyColumns;
    };
    // kode 2 lands after the kode 1 line and before the kode 3 line; kode 4 last.
    const Case cases[] = {{2, 2, {6, 7, 10, 11}}, {4, 4, {6, 7, 8, 9, 10, 11, 12}},
                          {1, 2, {}}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.kode);
        // Makes the row current and asks for the menu, as the button does; AddNewLine then stands
        // for the choice in it and adds to the current row.
        m_model.PressButton(KnapFelt(0, "Nyt tillæg/fradrag"), 0, 0);
        m_model.AddNewLine(k.kode);
        const auto lines = Linjer("0101800001");
        // The line is in the database as soon as it is added, without a commit, and the model's
        // list has to match it.
        ASSERT_EQ(m_model.StoredLines().size(), lines.size());
        // Lines are numbered from 1 in the sheet but from 0 in StoredLines.
        EXPECT_EQ(m_model.StoredLines().at(k.line - 1).kode, k.kode);
        for (int column = 6; column <= 12; ++column)
        {
            // A column the kind does not use is painted as a read-only field, and its edit window
            // is hidden. The two are checked together, since a mismatch would show a field that
            // cannot be typed in, or the reverse.
            const bool want = std::find(k.readOnlyColumns.begin(), k.readOnlyColumns.end(),
                                        column) != k.readOnlyColumns.end();
            EXPECT_EQ(m_model.Felter()[Felt(0, k.line, column)].readOnly, want) << column;
            EXPECT_EQ(m_model.Gitter().GetCell(k.line, column)->windowShown, !want) << column;
        }
        EXPECT_EQ(m_vindue.focused, arkfelt::kLinjeTekst);
    }
    // Fields below the inserted lines moved down with them.
    const CArkFelt& nyt = m_model.Felter()[KnapFelt(0, "Nyt tillæg/fradrag")];
    EXPECT_EQ(nyt.top, 10 + 6 * 20);
    EXPECT_EQ(nyt.line, 6);
}

// Copies a line of another employee and year. The new line takes over text and kind, but the
// employee and period of the row it is added to.
TEST_F(ArkModelTest, ACopiedEarlierLineJoinsThePeriod)
{
    Gem(Ansat("0101800001"));
    CTillaegFradragData gammel;
    gammel.kode = 3;
    gammel.se_nr = kSeA;
    gammel.cpr_nr = "0202900002";
    gammel.startdato = CDateTime(2023, 1, 1);
    gammel.slutdato = CDateTime(2023, 1, 31);
    gammel.text = "Kantine";
    // The flags are all set, so the ones found cleared on the copy were cleared by the copying.
    gammel.bKunTotal = gammel.bATP = gammel.bFritvalg = gammel.bPens = true;
    const int gammelId = m_tf.InsertRow(gammel);
    ASSERT_GT(gammelId, 0);
    m_model.LoadSheet();
    const int hent = KnapFelt(0, "Hent fra arkiv...");

    // Cancelled: nothing added, the button has the focus again.
    m_model.FetchArchivedLine(hent);
    EXPECT_TRUE(Linjer("0101800001").empty());
    EXPECT_EQ(m_vindue.focused, arkfelt::kHentArkiv);

    // From here the window answers with a real line id instead of -1.
    m_vindue.chosen = gammelId;
    m_model.FetchArchivedLine(hent);
    const auto lines = Linjer("0101800001");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Kantine");
    EXPECT_EQ(lines[0].slutdato, CDateTime(2024, 3, 31));
    // No amounts: not amount-only; after tax: no ATP or free choice; the rest kept.
    EXPECT_FALSE(lines[0].bKunTotal);
    EXPECT_FALSE(lines[0].bATP);
    EXPECT_FALSE(lines[0].bFritvalg);
    EXPECT_TRUE(lines[0].bPens);
    // Column 1 of the new line carries its kind, so the sheet was laid out again with the line in
    // it.
    EXPECT_EQ(m_model.Felter()[Felt(0, 1, 1)].kode, 3);
}

// ATP hours are the employee's hours plus the quantity of the lines ticked for ATP: 10 at first,
// then 10 + 2.5 = 12.5.
TEST_F(ArkModelTest, AtpHoursFollowHoursAndTickedLines)
{
    CMedarbejderData m = Ansat("0101800001");
    m.brugtimer = true;
    Gem(m);
    Linje("0101800001", 1, "Overtid", 2.5, 200);
    m_model.LoadSheet();
    // With brugtimer set the cell is worked out by the sheet, so it is closed for typing.
    EXPECT_FALSE(Celle(0, 22).windowEnabled);
    Celle(0, 19).windowText = "10";
    m_model.OnFocusLost(Celle(0, 19).GetId());
    EXPECT_EQ(Celle(0, 22).windowText, "10,00");
    // A tick takes two steps here as in a window: the box changes its state, and then the command
    // tells the model. Without the second, the sum stays at 10.
    Celle(1, arkfelt::kLinjeAtp).windowChecked = true;
    m_model.OnCellCommand(Celle(1, arkfelt::kLinjeAtp).GetId());
    EXPECT_EQ(Celle(0, 22).windowText, "12,50");
}

// Two boxes that open and close other fields, and what is stored when they do.
TEST_F(ArkModelTest, KunBeloebAndEgenBoxesSwitchTheirFields)
{
    Gem(Ansat("0101800001"));
    Linje("0101800001", 1, "Tillæg", 2, 50);
    m_model.Valg().felter = {13, 18};
    m_model.LoadSheet();
    CArkGitterFelt& kun = Celle(1, arkfelt::kKunBeloeb);
    kun.windowChecked = true;
    m_model.OnCellCommand(kun.GetId());
    // Quantity is cleared and rate closed, but the total is not worked out again from them: 0 x 50
    // would wipe the amount. The stored total is checked below to be 100, from 2 x 50.
    EXPECT_EQ(Celle(1, arkfelt::kLinjeAntal).windowText, "0,00");
    EXPECT_FALSE(Celle(1, arkfelt::kLinjeSats).windowEnabled);
    EXPECT_TRUE(Celle(1, arkfelt::kLinjeTotal).windowEnabled);
    EXPECT_EQ(m_vindue.focused, arkfelt::kLinjeTotal);

    // The percentage opens with its box; unticked it is stored as 0.
    CArkGitterFelt& egen = Celle(0, 80);
    EXPECT_FALSE(Celle(0, 13).windowEnabled);
    egen.windowChecked = true;
    m_model.OnCellCommand(egen.GetId());
    EXPECT_TRUE(Celle(0, 13).windowEnabled);
    Celle(0, 13).windowText = "14,5";
    ASSERT_TRUE(m_model.CommitRow());
    EXPECT_DOUBLE_EQ(Laes("0101800001").egen_ferie_pct, 14.5);
    EXPECT_DOUBLE_EQ(Linjer("0101800001").at(0).total, 100);
    // The box decides over the text: the 14,5 typed before is not stored once the tick is gone.
    egen.windowChecked = false;
    m_model.OnCellCommand(egen.GetId());
    ASSERT_TRUE(m_model.CommitRow());
    EXPECT_DOUBLE_EQ(Laes("0101800001").egen_ferie_pct, 0);
}

// "Nej" has to undo what this sheet stored since the load, down to single lines, without undoing
// what someone else stored after it.
TEST_F(ArkModelTest, NoOnClosingTakesBackOnlyWhatTheSheetWrote)
{
    Gem(Ansat("0101800001"));
    CMedarbejderData bent = Ansat("0101800002");
    bent.navn = "Bent";
    Gem(bent);
    Linje("0101800001", 1, "Slettes", 1, 100);
    Linje("0101800001", 1, "Bliver", 1, 200);
    m_model.Valg().sortering = 0;
    m_model.LoadSheet();
    // The state at the load, which "Nej" has to bring back for row 0.
    const CMedarbejderData foer1 = Laes("0101800001");

    // Row 0: a line deleted, a line added, the pay changed.
    m_model.DeleteLine(KnapFelt(0, "Slet"));
    m_model.PressButton(KnapFelt(0, "Nyt tillæg/fradrag"), 0, 0);
    m_model.AddNewLine(4);
    // Still just text in the cell; the click into row 1 below stores it.
    Celle(0, 18).windowText = "25.000";
    // Row 1: the pay changed, then changed again by another connection.
    EXPECT_TRUE(m_model.ClickField(Felt(1, 0, 3)));
    ASSERT_EQ(m_model.GetCurrentRow(), 1);
    Celle(0, 18).windowText = "21.000";
    ASSERT_TRUE(m_model.CommitRow());
    // A second connection to the same database file plays the other workstation.
    CLoenDatabase anden;
    anden.Open(m_folder.File("loendb.mdb").string(), false, "");
    {
        CMedarbejdereTabel tabel(&anden);
        CMedarbejderData m;
        ASSERT_TRUE(tabel.ReadCurrent(kSeA, "0101800002", m));
        // The sheet stored 21000 and the database now holds 22222. Putting the old pay back would
        // overwrite the other's work, so the row is left and reported.
        m.fast_lon = 22222;
        ASSERT_TRUE(tabel.Save(m, false));
    }

    // The question names both employees whose rows the sheet wrote; Bent's pay stays as the
    // other workstation stored it, and is named so.
    m_messages.Expect("Skal ændringerne for Søren Ærø og Bent gemmes?",
                      platform::ui::Answer::No);
    m_messages.Expect("Ændringerne for Bent er ikke taget tilbage, for lønperioden er ændret "
                      "fra en anden arbejdsstation (nu «");
    // The answer is Gemt after "Nej" as well: the close was carried through, even if one row was
    // left as it was.
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
    EXPECT_TRUE(m_messages.AllShown());

    const CMedarbejderData efter1 = Laes("0101800001");
    EXPECT_TRUE(efter1.IsEqual(foer1));
    EXPECT_TRUE(efter1.bset == foer1.bset);
    const auto lines = Linjer("0101800001");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Bliver");
    EXPECT_EQ(lines[1].text, "Slettes"); // back under a new id
    // The deleted line is inserted again rather than revived, which gives it a higher id and
    // places it after "Bliver".
    EXPECT_GT(lines[1].id, lines[0].id);
    EXPECT_DOUBLE_EQ(Laes("0101800002").fast_lon, 22222);
    anden.CloseAll();

    // Closing again asks nothing.
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
}

// Differs from the test before in having conflicts for two employees, and on lines as well as on
// the row. They are gathered in a single message, with each name in front of what was left.
TEST_F(ArkModelTest, NoOnClosingNamesWhatItLeavesAsAnotherWorkstationStoredIt)
{
    // The sheet changes Anna's pay and Bent's two lines; another workstation then stores
    // Anna's pay, changes the quantity of one of Bent's lines and deletes the other. "Nej"
    // leaves each as the other stored it and names it, with the values stored now.
    CMedarbejderData anna = Ansat("0101800001");
    anna.navn = "Anna";
    Gem(anna);
    CMedarbejderData bent = Ansat("0101800002");
    bent.navn = "Bent";
    Gem(bent);
    Linje("0101800002", 1, "Weekend", 2, 100);
    Linje("0101800002", 1, "Kørsel", 1, 50);
    m_model.Valg().sortering = 0;
    m_model.LoadSheet();
    Celle(0, 18).windowText = "25.000";
    ASSERT_TRUE(m_model.CommitRow());
    EXPECT_TRUE(m_model.ClickField(Felt(1, 0, 3)));
    ASSERT_EQ(m_model.GetCurrentRow(), 1);
    // Both lines are changed by the sheet, as a conflict can arise only on something the sheet
    // wrote itself.
    Celle(1, arkfelt::kLinjeAntal).windowText = "3";
    Celle(2, arkfelt::kLinjeAntal).windowText = "4";
    ASSERT_TRUE(m_model.CommitRow());

    CLoenDatabase anden;
    anden.Open(m_folder.File("loendb.mdb").string(), false, "");
    {
        const platform::db::CAendring andenStation("anden arbejdsstation",
                                                   platform::db::kUdenSkaerm);
        CMedarbejdereTabel tabel(&anden);
        CMedarbejderData m;
        ASSERT_TRUE(tabel.ReadCurrent(kSeA, "0101800001", m));
        m.fast_lon = 22222;
        ASSERT_TRUE(tabel.Save(m, false));
        CTillaegFradragTabel linjer(&anden);
        const std::vector<CTillaegFradragData> bents = Linjer("0101800002");
        ASSERT_EQ(bents.size(), 2u);
        // Copies each line, so the changed one can be written back through the other connection.
        // Quantity and total are changed together, 5 x 100 = 500.
        for (CTillaegFradragData l : bents)
            if (l.text == "Weekend")
            {
                l.antal = 5;
                l.total = 500;
                ASSERT_TRUE(linjer.WriteRow(l, false));
            }
            else
                ASSERT_EQ(linjer.ExecuteSql(linjer.TableSql("delete from %s where id = ?"),
                                            {l.id}),
                          1);
    }

    m_messages.Expect("Skal ændringerne for Anna og Bent gemmes?", platform::ui::Answer::No);
    m_messages.Expect("Ændringerne for disse medarbejdere er ikke taget tilbage");
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
    ASSERT_TRUE(m_messages.AllShown());
    // The last message shown is the report; it is searched for its parts because the rest of its
    // wording depends on the stored values.
    const std::string& tekst = m_messages.Shown().back();
    EXPECT_NE(tekst.find("Anna: lønperioden er ændret fra en anden arbejdsstation (nu «"),
              std::string::npos)
        << tekst;
    EXPECT_NE(tekst.find("22.222,00"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("«Weekend» er ændret fra en anden arbejdsstation (nu «"),
              std::string::npos)
        << tekst;
    EXPECT_NE(tekst.find("5,00"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("Bent: "), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("«Kørsel» er slettet fra en anden arbejdsstation"), std::string::npos)
        << tekst;

    // What the other stored stays.
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 22222);
    const std::vector<CTillaegFradragData> efter = Linjer("0101800002");
    // The deleted line is not brought back either, although the sheet had changed it before.
    ASSERT_EQ(efter.size(), 1u);
    EXPECT_DOUBLE_EQ(efter[0].antal, 5);
    anden.CloseAll();
}

// Decides whether the mark bset survives an undo, by the pay that the last printed payslip shows.
TEST_F(ArkModelTest, NoOnClosingLeavesARowHandedOutOnlyWhereItsPayslipShowsIt)
{
    // The payslip printed from the sheet shows the pay the sheet stored; "Nej" takes that
    // pay back, so the row is no longer handed out and "Afslut lønperiode" warns (it
    // warns on an unmarked row). A payslip printed before the sheet changed the row shows
    // the pay taken back, and the row keeps its mark.
    const struct
    {
        const char* hvad;
        // The first flag prints before the sheet is loaded and the second after the change is
        // stored; the last field is the mark expected once the pay is back at 14800.
        bool foerAendring;
        bool efterAendring;
        bool udleveret;
    } cases[] = {
        {"printed after the change", false, true, false},
        {"printed before and after the change", true, true, false},
        {"printed before the change only", true, false, true},
        {"never printed", false, false, false},
    };
    const std::string cpr = "0101800001";
    // Prints and marks the row as handed out, from the values stored at that moment. The ASSERTs
    // leave the lambda alone, but a failure is still recorded.
    auto udskriv = [&] {
        CMedarbejderData m;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadLatest(kSeA, cpr, m));
        ASSERT_TRUE(CLoensedelKoersel::Udlever(&m_db, kSeA, m,
                                               CLoensedelKoersel::LaesRaekke(&m_db, kSeA, m),
                                               "ikke markeret"));
        ASSERT_TRUE(Laes(cpr).bset);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hvad);
        CMedarbejderData m = Ansat(cpr);
        m.fast_lon = 14800;
        m.bset = false;
        Gem(m);
        if (c.foerAendring)
            udskriv();
        // The load comes after the first printing, so the mark is part of the state to return to.
        // In the third case it is set here, cleared by the commit and restored by "Nej".
        m_model.LoadSheet();
        Celle(0, 18).windowText = "15.725,00";
        ASSERT_TRUE(m_model.CommitRow());
        ASSERT_DOUBLE_EQ(Laes(cpr).fast_lon, 15725);
        // Now the payslip shows 15725. When that pay is taken back the paper no longer matches the
        // row, so the mark goes, even in the second case where it was set at the load.
        if (c.efterAendring)
            udskriv();

        m_messages.Expect("Skal ændringerne for", platform::ui::Answer::No);
        EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
        EXPECT_TRUE(m_messages.AllShown());
        const CMedarbejderData efter = Laes(cpr);
        EXPECT_DOUBLE_EQ(efter.fast_lon, 14800);
        EXPECT_EQ(efter.bset, c.udleveret);

        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The cases use the same CPR number, so the table is emptied before the next one stores
        // its row and loads again.
        m_db.GetDatabase().Execute("delete from Medarbejdere", {});
    }
}

// The model has to know its new line by the line's own id, even when another row enters the table
// along with it.
TEST_F(ArkModelTest, ANewLineKeepsTheIdTheDatabaseGaveIt)
{
    Gem(Ansat("0101800001"));
    m_model.LoadSheet();
    // Set up after the load, so it concerns the line added below. It leaves an extra row without
    // cpr_nr in the table, and that row's id must not be taken for the line's.
    testsupport::ShadowInserts(m_db, "Tillaeg_fradrag");
    m_model.PressButton(KnapFelt(0, "Nyt tillæg/fradrag"), 0, 0);
    m_model.AddNewLine(1);
    const auto lines = Linjer("0101800001");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(m_model.StoredLines().size(), 1u);
    EXPECT_EQ(m_model.StoredLines()[0].id, lines[0].id);

    // No on closing takes back exactly that line.
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::No);
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
    EXPECT_TRUE(Linjer("0101800001").empty());
    // The extra row is still there: the undo deleted by the line's own id and did not touch its
    // neighbour.
    EXPECT_EQ(testsupport::CountRows(m_db, "Tillaeg_fradrag", "cpr_nr is null"), 1);
}

// Follows the answers that take nothing back. The first close, with nothing changed, passes
// without a question.
TEST_F(ArkModelTest, YesOnClosingKeepsEverything)
{
    Gem(Ansat("0101800001"));
    m_model.LoadSheet();
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt); // nothing changed: no question
    Celle(0, 18).windowText = "25.000";
    // "Annuller" on a close that can stay takes nothing back and asks again next time.
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Cancel);
    // The row is stored before the question is put, so 25000 is in the database even though the
    // close was cancelled.
    EXPECT_EQ(m_model.Gem(Lukning::KanBlive), Udfald::Annulleret);
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 25000);
    // The change still counts as open after a cancelled close, so the same question comes again
    // although nothing new was typed.
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Yes);
    EXPECT_EQ(m_model.Gem(Lukning::KanBlive), Udfald::Gemt);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 25000);
}

// A cancelled close must not become the new starting point: "Nej" later goes back past 25000 and
// 26000 to the state at the load.
TEST_F(ArkModelTest, AfterAnnullerNejStillTakesBackEverythingSinceTheLoad)
{
    Gem(Ansat("0101800001"));
    m_model.LoadSheet();
    // Read before the first change, for the comparison after the undo.
    const CMedarbejderData foer = Laes("0101800001");
    Celle(0, 18).windowText = "25.000";
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Cancel);
    EXPECT_EQ(m_model.Gem(Lukning::KanBlive), Udfald::Annulleret);
    // Typed on after staying: another pay and a new line.
    Celle(0, 18).windowText = "26.000";
    m_model.PressButton(KnapFelt(0, "Nyt tillæg/fradrag"), 0, 0);
    m_model.AddNewLine(1);
    ASSERT_EQ(Linjer("0101800001").size(), 1u);
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::No);
    EXPECT_EQ(m_model.Gem(Lukning::KanBlive), Udfald::Gemt);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(Laes("0101800001").IsEqual(foer));
    EXPECT_TRUE(Linjer("0101800001").empty());
}

// Escape must not lose stored work. What it means depends on whether the sheet can stay open.
TEST_F(ArkModelTest, EscapeOnAForcedCloseKeepsWhatWasStored)
{
    Gem(Ansat("0101800001"));
    m_model.LoadSheet();
    Celle(0, 18).windowText = "25.000";
    {
        // Lives to the end of the block and answers in place of m_messages until then.
        CEscape escape;
        // The sheet closes whatever the answer: Escape keeps what it stored.
        EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
        ASSERT_EQ(escape.shown.size(), 1u);
        EXPECT_EQ(escape.shown[0], "Skal ændringerne for Søren Ærø gemmes?");
        EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 25000);
        // Where the sheet can stay, Escape stays, with nothing taken back.
        Celle(0, 18).windowText = "26.000";
        // Here the question includes "Annuller", so it goes through Show and gets Cancel. The
        // 26000 was stored before the question and stays.
        EXPECT_EQ(m_model.Gem(Lukning::KanBlive), Udfald::Annulleret);
        EXPECT_EQ(escape.shown.size(), 2u);
        EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 26000);
    }
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Yes);
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
}

// The percentage can be typed for a period in 2008 and is closed for one that counts as 2009.
// Where brugdisp is set, the disposition date decides the year instead of the period itself.
TEST_F(ArkModelTest, TheGarnishmentPercentageIsTypedOnlyWhereThePeriodKeepsIt)
{
    // Moved back to December 2008, so that none of the disposition dates has passed and no row is
    // locked for that reason instead.
    platform::clock::Set(CDateTime(2008, 12, 15, 9, 0, 0));
    struct Case
    {
        Loenperiode periode;
        bool brugdisp;
        bool kept;
    };
    const Case cases[] = {
        {testsupport::Periode(2008, 12, 1, 2008, 12, 31), false, true},
        // Paid at a disposition date in 2009.
        {{CDateTime(2008, 12, 1), CDateTime(2008, 12, 31), CDateTime(2009, 1, 2)}, true, false},
        {testsupport::Periode(2009, 1, 1, 2009, 1, 31), false, false},
    };
    std::string cpr = "0101800001";
    for (const Case& c : cases)
    {
        CMedarbejderData m = Medarbejder(cpr, c.periode);
        m.brugdisp = c.brugdisp;
        Gem(m);
        ++cpr.back();
    }
    m_model.Valg() = {{0, 2, 17, 18}, 0, false};
    m_model.LoadSheet();
    cpr = "0101800001";
    for (int row = 0; row < 3; ++row, ++cpr.back())
    {
        SCOPED_TRACE(row);
        // The row has to be current before Celle can find its cells.
        m_model.ActivateRow(row);
        ASSERT_EQ(m_model.GetCurrentRow(), row);
        CArkGitterFelt& pct = Celle(0, arkfelt::kLoenindeholdelse);
        EXPECT_EQ(pct.windowEnabled, cases[row].kept);
        // The keyboard's view of the field has to match the window's, or Tab would land in a
        // closed cell.
        EXPECT_EQ(m_model.IsEnterable(m_model.FieldOf(pct)), cases[row].kept);
        if (pct.windowEnabled)
            pct.windowText = "38,00";
        // Changes the pay in each row, so there is something to store where the percentage is
        // closed too, and the commit is seen to leave it at 0.
        Celle(0, 18).windowText = "21.000";
        ASSERT_TRUE(m_model.CommitRow());
        const CMedarbejderData gemt = Laes(cpr);
        EXPECT_DOUBLE_EQ(gemt.fast_lon, 21000);
        EXPECT_DOUBLE_EQ(gemt.lonindhold_pct, cases[row].kept ? 38 : 0);
        EXPECT_EQ(pct.windowText, cases[row].kept ? "38,00" : "0,00");
    }
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::Yes);
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
}

// A row is edited only after it has been read whole, with its lines. The test lets the read fail
// in different places and checks that nothing is written from half-read data.
TEST_F(ArkModelTest, ARowThatCannotBeReadIsToldWithItsCauseAndNothingIsWritten)
{
    ToAnsatteMedEnLinje("0101800002");
    const CMedarbejderData foer = Laes("0101800002");
    // The row itself; its lines.
    const testsupport::TabelLaesefejl cases[] = {
        {"Medarbejdere", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
        {"Tillaeg_fradrag", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
    };
    for (const testsupport::TabelLaesefejl& c : cases)
    {
        SCOPED_TRACE(c.table);
        m_messages.Expect(std::string("Lønperioden for 01 01 80-0002 kunne ikke læses fra "
                                      "databasen og vises ikke.\n\nÅrsag:\n")
                          + c.cause);
        {
            // The failure lasts as long as this object, so the reads that check the database after
            // the block succeed.
            platform::db::CPlannedStepFailure fejl({c.table, "0101800002", c.code, 1, 0});
            m_model.ClickField(Felt(1, 0, 3));
        }
        EXPECT_TRUE(m_messages.AllShown());
        // No row is live: nothing is stored from it, nor from the row left.
        EXPECT_EQ(m_model.GetCurrentRow(), -1);
        EXPECT_EQ(m_model.CellOf(Felt(1, 0, 3)), nullptr);
        // With no live row there is nothing to store, and that counts as success; otherwise the
        // sheet could not move on after a failed read.
        EXPECT_TRUE(m_model.CommitRow());
        EXPECT_TRUE(Laes("0101800002").IsEqual(foer));
        ASSERT_EQ(Linjer("0101800002").size(), 1u);
        EXPECT_FALSE(m_model.IsChanged());
    }
    // Read, the row is edited with its line.
    EXPECT_TRUE(m_model.ClickField(Felt(1, 0, 3)));
    EXPECT_EQ(m_model.GetCurrentRow(), 1);
    EXPECT_EQ(Celle(1, arkfelt::kLinjeTekst).windowText, "Tillæg");

    // A row another workstation deleted is told as gone.
    EXPECT_TRUE(m_model.ClickField(Felt(0, 0, 3)));
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Medarbejdere where cpr_nr = ?", {"0101800002"});
    }
    m_messages.Expect("Lønperioden for 01 01 80-0002 findes ikke længere i databasen og vises "
                      "ikke.");
    // A missing row gets its own message without a cause, unlike a failed read, but leaves the
    // sheet in the same state, with no current row.
    m_model.ClickField(Felt(1, 0, 3));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_model.GetCurrentRow(), -1);

    // "Nej" on closing takes nothing back from a row it cannot read.
    EXPECT_TRUE(m_model.ClickField(Felt(0, 0, 3)));
    Celle(0, 18).windowText = "25.000";
    ASSERT_TRUE(m_model.CommitRow());
    m_messages.Expect("Skal ændringerne for", platform::ui::Answer::No);
    m_messages.Expect("Ændringerne kunne ikke tages tilbage, for tabellerne kunne ikke læses; "
                      "de er, som løn-indtastningen efterlod dem.\n\nÅrsag:\nDatabasefilen er "
                      "beskadiget.");
    {
        platform::db::CPlannedStepFailure fejl(
            {"Medarbejdere", "0101800001", SQLITE_CORRUPT, 1, 1});
        // Nothing was taken back: the close says so.
        EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Fejlet);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_DOUBLE_EQ(Laes("0101800001").fast_lon, 25000);
}

// Moves by key go by the place of the fields on the sheet, and Tab by their order. The codes used
// are 3 for down and 5 for Tab.
TEST_F(ArkModelTest, KeysMoveBetweenFieldsRowsAndLines)
{
    ToAnsatteMedEnLinje("0101800001");
    EXPECT_EQ(m_vindue.focused, 18);

    // Down from a line's "Slet" (180-220) lands on "Nyt tillæg/fradrag" (180-310).
    m_model.OnNavigate(Celle(1, arkfelt::kSlet).GetId(), 3);
    EXPECT_EQ(m_model.GetFocusId(), Celle(2, arkfelt::kNytTillaeg).GetId());
    // Down from the employee line lands on the line field overlapping "Fast løn" most.
    m_model.OnNavigate(Celle(0, 18).GetId(), 3);
    EXPECT_EQ(m_model.GetFocusId(), Celle(1, arkfelt::kLinjeTekst).GetId());

    // Tab on the last field of the last row does nothing; Left on the first neither.
    m_model.ActivateRow(1);
    const int last = static_cast<int>(m_model.Felter().size()) - 1;
    EXPECT_EQ(m_model.FindNextField(last), -1);
    m_model.FocusField(last);
    // Goes through the model's key handling as well as FindNextField, to show that a -1 from the
    // search leaves both row and focus where they were.
    m_model.OnNavigate(m_model.CellOf(last)->GetId(), 5);
    EXPECT_EQ(m_model.GetCurrentRow(), 1);
    EXPECT_EQ(m_model.GetFocusId(), m_model.CellOf(last)->GetId());
    m_model.ActivateRow(0);
    EXPECT_EQ(m_model.FindPrevField(m_model.FindFirstField()), -1);
}

// With no rows there is no current row and no field. The searches answer -1, a commit has nothing
// to do and succeeds, and the close goes through without a question.
TEST_F(ArkModelTest, AnEmptyCompanyGivesAnEmptySheet)
{
    m_model.LoadSheet();
    EXPECT_EQ(m_model.GetRowCount(), 0);
    EXPECT_TRUE(m_model.Felter().empty());
    EXPECT_EQ(m_model.FindFirstField(), -1);
    EXPECT_TRUE(m_model.CommitRow());
    EXPECT_EQ(m_model.Gem(Lukning::Tvungen), Udfald::Gemt);
}

} // namespace
