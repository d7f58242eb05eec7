#pragma once

#include "employees/ui/AnsatKommandoer.h"

/// "S&tart ny lønperiode" of the employee list, after its own checks: the change list of a
/// single chosen employee (dialog 204), then the new-period dialogs of the period control.
void NyLoenperiodeForValgte(const AnsatValg& valg);
