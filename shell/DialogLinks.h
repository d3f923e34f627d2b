#pragma once
// Fills the calls tables through which the register, the bulk-entry dialogs and the imports open
// the account wizard and the transfer dialog.
namespace nk {
void WireDialogLinks();
}  // namespace nk
