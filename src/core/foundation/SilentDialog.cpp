/*
 * Drops messages and returns fixed answers, so a tagged-file read that meets damage ends Aborted.
 */
#include "foundation/SilentDialog.h"

void CSilentDialog::Report(const std::string&) {}

void CSilentDialog::Inform(const std::string&) {}

EDamageAnswer CSilentDialog::AskDamaged(const std::string&)
{
    return EDamageAnswer::Abort;
}

bool CSilentDialog::AskYesNo(const std::string&)
{
    return false;
}
