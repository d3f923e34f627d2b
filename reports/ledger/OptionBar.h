#pragma once
// Where the ledger report windows put their option controls on the button bar: the frame's
// first separator at x 216, the options from x 226.
#include <QFrame>

namespace nk::repo {

constexpr int kLedgerBevel1X = 216;
constexpr int kLedgerOptionX = 226;

// Moves the frame's first separator to the ledger windows' place.
inline void PlaceLedgerBevel1(QFrame* Bevel1) { Bevel1->move(kLedgerBevel1X, Bevel1->y()); }

}  // namespace nk::repo
