/*
 * Checks the comparison of a pay run with the period before it, using one company with a returning
 * and a new employee. The same result is followed through three stages: the computed rows, the
 * list on screen and the printed page. Long texts are wrapped in the last two, so whole columns
 * are compared by their joined letters and not cell by cell. The comparison has to be run again
 * after each change of sorting or date, as the rows come from the latest run.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "data/CLoenDoc.h"
#include "common/StandardSettings.h"
#include "data/ui/WxDato.h"
#include "common/DbTest.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CDatoVaelger.h"
#include "pay/ui/CSammenlignView.h"
#include "common/TestSupport.h"
#include "print/CRecordingDevice.h"
#include "print/CUdskrift.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <wx/app.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>

using platform::CDateTime;

namespace
{

const std::string kSe = "12345678";

class SammenlignViewTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Bageriet";
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
        // Zoe paid in January and February with a raise; Adam new in February, without
        // pay hours (a warning).
        Raekke("0101800001", "Zoe", 1, false, 20000, 160.33);
        Raekke("0101800001", "Zoe", 2, true, 21000, 160.33);
        Raekke("0202900002", "Adam", 2, true, 18000, 0);
        m_doc.SetSeNr(kSe);
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window for deletion. Processing the pending events lets
        // the frame and its child view go before the database fixture is torn down.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        DbTest::TearDown();
    }
    // Saves one whole-month pay row, with the disposition date equal to the end date: month 2
    // gives 1 to 29 February 2024. The nyeste flag is set only on an employee's last row.
    void Raekke(const std::string& cpr, const std::string& navn, int month, bool nyeste,
                double fastLon, double loentimer)
    {
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = cpr;
        m.navn = navn;
        m.nyeste = nyeste;
        m.startdato = CDateTime(2024, month, 1);
        m.slutdato = m.dispdato = CDateTime(2024, month, CDateTime::DaysInMonth(2024, month));
        m.fast_lon = fastLon;
        m.lontimer = loentimer;
        m.bangivlontimer = true;
        m.antal_md_fradrag = 1;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    CSammenlignView* MakeView()
    {
        // The frame is the parent and deletes the view, so callers must not.
        auto* view = new CSammenlignView(m_frame, m_doc, m_alene.Kontekst());
        view->OnInitialUpdate();
        return view;
    }
    static std::vector<std::string> Column(const wxListCtrl& list, int column)
    {
        std::vector<std::string> texts;
        for (long i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, column).utf8_string());
        return texts;
    }

    CLoenDoc m_doc;
    testsupport::CStandardSettings m_settings;
    // Declared after m_settings because its initializer uses that member, and members are
    // initialized in declaration order.
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    wxFrame* m_frame = nullptr;
};

using testsupport::WrappedLetters;

/// The letters of one column over rows, in order.
template <class Rows>
std::string ColumnLetters(const Rows& rows, std::size_t column)
{
    // Joining the pieces from top to bottom makes a text wrapped over three rows equal to the same
    // text in one row. Empty cells add nothing.
    std::string letters;
    for (const auto& r : rows)
        letters += WrappedLetters(r[column]);
    return letters;
}

TEST_F(SammenlignViewTest, ComparesTheNewestPayRunInBlocks)
{
    CSammenlignView* view = MakeView();
    // The picker starts on the newest disposition date found, which is February's and not
    // January's.
    EXPECT_EQ(FromWx(view->GetPicker()->GetValue()), CDateTime(2024, 2, 29));
    EXPECT_EQ(view->GetTitle(), "Sammenlign med sidste periode - 12 34 56 78   Bageriet");

    ASSERT_TRUE(view->OnSammenlign());
    using Texts = std::vector<std::string>;
    // Reads the view's rows afresh at each call, so it also serves after the second comparison.
    const auto rows = [view](std::size_t column) {
        Texts texts;
        for (const sammenligning::Raekke& r : view->GetRows())
            texts.push_back(r[column]);
        return texts;
    };
    // Zoe fills one row and Adam four, with his name only on the first of them. Zoe leads here
    // although Adam comes first by name.
    EXPECT_EQ(rows(0), (Texts{"01.01.80  Zoe", "02.02.90  Adam", "", "", ""}));
    EXPECT_EQ(rows(1), (Texts{"31-01-2024", "Ingen for nylig", "", "", ""}));
    // Adam's first pay: said first, his warnings under it.
    EXPECT_EQ(rows(2)[1], "Første løn");
    EXPECT_EQ(rows(6)[1], "Der er ingen tidligere lønperiode at sammenligne med.");
    EXPECT_EQ(rows(6)[4], "timelønnet. Det angives under eIndkomst-fanebladet.");
    EXPECT_EQ(rows(3)[0], "Fast løn");
    // Column 4 holds the earlier amount and column 5 the new one, so the raise reads 20.000 to
    // 21.000.
    EXPECT_EQ(rows(4)[0], "20.000,00");
    EXPECT_EQ(rows(5)[0], "21.000,00");

    // The list shows every text whole: one wider than its column wraps onto the rows
    // below, each piece within the column.
    const wxListCtrl& list = *view->GetList();
    // The list's cells are gathered into the same row shape as the view's, so that ColumnLetters
    // can take either.
    std::vector<std::array<std::string, 7>> shown(static_cast<std::size_t>(list.GetItemCount()));
    for (std::size_t column = 0; column < 7; ++column)
    {
        SCOPED_TRACE(column);
        const Texts texts = Column(list, static_cast<int>(column));
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            shown[i][column] = texts[i];
            EXPECT_LE(list.GetTextExtent(wxString::FromUTF8(texts[i])).GetWidth(),
                      list.GetColumnWidth(static_cast<int>(column)))
                << texts[i];
        }
        EXPECT_EQ(ColumnLetters(shown, column), ColumnLetters(view->GetRows(), column));
    }
    // More list rows than the five computed ones proves that wrapping really took place. Without
    // it the letter comparison would say nothing about wrapped texts.
    EXPECT_GT(shown.size(), view->GetRows().size());
    EXPECT_NE(ColumnLetters(shown, 6).find(
                  WrappedLetters("Det angives under eIndkomst-fanebladet.")),
              std::string::npos);

    // Setting the radio button from code sends no event, so the comparison is run again to get the
    // new order. Adam's four rows then push Zoe to index 4.
    view->GetNameRadio()->SetValue(true);
    ASSERT_TRUE(view->OnSammenlign());
    EXPECT_EQ(rows(0), (Texts{"02.02.90  Adam", "", "", "", "01.01.80  Zoe"}));
    std::string names;
    for (const std::string& text : Column(list, 0))
        names += WrappedLetters(text);
    EXPECT_EQ(names, WrappedLetters("02.02.90  Adam01.01.80  Zoe"));

    // The printout holds every text of the rows, each column's pieces under one another,
    // and no text runs into the next or off the paper.
    CRecordingDevice device;
    // Kept outside the block because the printout object is gone by the time the right edge is
    // needed.
    int paperRight = 0;
    {
        CUdskrift u(&device, false, 80);
        paperRight = u.GetLeftMargin() + u.GetPrintableWidth();
        int page = 1;
        sammenligning::Udskriv(u, &m_db, kSe, CDateTime(2024, 2, 29), view->GetRows(), page, 1);
    }
    // TextWidth measures in the selected font, and the lines checked below hold only items in the
    // Normal font.
    device.SelectFont(UdskriftFont::Normal);
    std::multiset<std::string> printed;
    std::map<int, std::string> lettersAt;
    std::map<int, std::vector<RecordedItem>> lines;
    for (const RecordedItem& item : device.Items())
    {
        if (item.kind != RecordedItem::Kind::Text)
            continue;
        printed.insert(item.text);
        // Pieces of one column start at the same x, so appending in print order rebuilds the
        // column's text.
        lettersAt[item.x] += WrappedLetters(item.text);
        if (item.font == UdskriftFont::Normal)
            lines[item.y].push_back(item);
    }
    // The amount columns 4 and 5 are left out here and looked up whole below. A search is used
    // instead of equality, as other texts may start at the same x.
    for (std::size_t column : {0, 1, 2, 3, 6})
    {
        SCOPED_TRACE(column);
        const std::string letters = ColumnLetters(view->GetRows(), column);
        EXPECT_TRUE(std::any_of(lettersAt.begin(), lettersAt.end(), [&](const auto& at) {
            return at.second.find(letters) != std::string::npos;
        }));
    }
    for (std::size_t column : {4, 5})
        for (const std::string& amount : rows(column))
            EXPECT_TRUE(amount.empty() || printed.count(amount) > 0) << amount;
    for (auto& [y, items] : lines)
    {
        // The overlap check compares neighbours, so the items must run from left to right whatever
        // order they were printed in.
        std::sort(items.begin(), items.end(),
                  [](const RecordedItem& a, const RecordedItem& b) { return a.x < b.x; });
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            SCOPED_TRACE(items[i].text);
            // Each text must end at least one space before the next one starts. The last on a line
            // has no neighbour and is held to the paper's right edge.
            EXPECT_LE(items[i].x + device.TextWidth(items[i].text),
                      i + 1 < items.size() ? items[i + 1].x - device.TextWidth(" ")
                                           : paperRight);
        }
    }
    EXPECT_TRUE(printed.count("Sidste periode i sammenligningen har dispositionsdato 29/02 2024"));

    // This date lies before all the saved rows. The failed run must also empty the list, so that
    // the previous result does not stay under a date it does not belong to.
    view->GetPicker()->SetValue(ToWx(CDateTime(2023, 5, 1)));
    m_messages.Expect("Der findes ingen lønperioder med den angivne dispositionsdato");
    EXPECT_FALSE(view->OnSammenlign());
    EXPECT_EQ(list.GetItemCount(), 0);
}

} // namespace
