/*
 * Answers the period dialogs without opening a window: the test sets the dates beforehand, and the
 * period rules themselves carry them out.
 */
#pragma once

#include "data/CLoenDatabase.h"
#include "data/CSettings.h"
#include "pay/CLoenperiode.h"
#include "pay/CPeriodeKontrol.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Dialog 108 answered with OK on the given dates; dialog 204 with OK.
class COkDialoger : public IPeriodeDialoger
{
public:
    COkDialoger(CLoenDatabase* db, const CSettings& settings) : m_db(db), m_settings(settings) {}
    bool ShowAendringer(const CMedarbejderData&, const CAendringsLinjer&, bool) override
    {
        ++aendringer;
        return true;
    }
    void ShowNyLoenperiode(const std::string& seNr, const std::vector<std::string>& cprNumre,
                           const Loenperiode& current) override
    {
        CLoenperiode regler(m_db, m_settings, current, seNr, cprNumre, true);
        regler.Setup();
        // Nothing is returned to the caller, so dates the rules refuse show up only as a failure
        // of the running test.
        EXPECT_TRUE(regler.Ok(ny));
    }

    Loenperiode ny;
    int aendringer = 0;

private:
    // Borrowed, like the settings below: both must outlive this object.
    CLoenDatabase* m_db;
    const CSettings& m_settings;
};
