#pragma once
// The colour scheme's share of the shared controls: the check-list grids, the edit grids and the
// levelled pick lists take their colours from SchemeColors. Registered as a colour-scheme hook by
// the main program, so that every SetColorScheme reaches them.
namespace nk {

void ApplySchemeToControls();

}  // namespace nk
