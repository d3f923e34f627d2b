// The viewer table: per-day and per-fiscal-month sums of the journal and the balances carried
// into each fiscal month, kept current by posting differences and rebuilt from the journal.
#include "store/Data.h"

void TDataForm::ViewerMake(bool ShowProgBar) {
  // The rebuild follows; until then an open data set keeps whatever table it has.
}
