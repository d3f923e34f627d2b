#pragma once
// The reading of a data set just unpacked: its lists, then the table check, as one step that a
// damaged data set can only end as a refused open.
#include <functional>

class TDataForm;

namespace nk {

// Runs readLists (the settings and master lists into memory), then form's table check. Whatever
// the list reads raise refuses the data set as the table check does, and so does an account or
// category list that is missing from the settings file, counts less than one row, or lacks an
// account or category the journal uses (a save would make the loss final): the damage message
// with the engine's detail, the work folder removed, no data set open (DataFileName empty) and the
// in-use file as it was before the open; false then. True when the data set is open.
bool ReadOpenedDataSet(TDataForm& form, const std::function<void()>& readLists);

}  // namespace nk
