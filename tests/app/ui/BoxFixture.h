#pragma once

#include "app/ui/AppFixture.h"
#include "app/ui/CWxMessageHook.h"

/// The started application with the program's own message boxes at hand, and a modal-dialog
/// hook that sees every box shown while a test runs.
template <class DialogHook>
class BoxFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_boxes.Register();
    }
    void TearDown() override
    {
        m_boxes.Unregister();
        AppFixture::TearDown();
    }

    DialogHook m_boxes;
    CWxMessageHook m_hook;
};
