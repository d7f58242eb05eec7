/*
 * Holds one unowned program pointer; a later Register replaces the earlier one.
 */
#include "data/ui/ILoenApp.h"

namespace
{

ILoenApp* g_app = nullptr;

} // namespace

ILoenApp* ILoenApp::Find()
{
    return g_app;
}

void ILoenApp::Register(ILoenApp* app)
{
    g_app = app;
}
