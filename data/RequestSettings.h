#pragma once
// What the report and graph libraries read of the work copy's settings file before a request:
// the [SYSTEM] keys both use and the four master lists. Each library reads its own further keys.

namespace nk {

class MemIniFile;

// The calendar (start month, day and weekday, month naming), the cash accounts, the font size
// and the field length of [SYSTEM].
void ReadRequestSettings(const MemIniFile& Settings);

// The currency, brand, account and category lists, each rate cache and the account-information
// cache emptied with them.
void ReadRequestMasterLists(const MemIniFile& Settings);

}  // namespace nk
