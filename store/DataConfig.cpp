// The data module's in-use lock operations: the routines of store/DataLock.h for this computer
// and user and the open data set's file time.
#include "store/Data.h"
#include "store/DataLock.h"

bool TDataForm::DBConfigOpen(const QString& F) { return nk::DBConfigOpen(F, nk::CurrentLockOwner()); }

void TDataForm::DBConfigClose(const QString& PName) { nk::DBConfigClose(PName, nk::CurrentLockOwner()); }

void TDataForm::DBConfigUpdate(const QString& F) { nk::DBConfigUpdate(F, DataFileTime, nk::CurrentLockOwner()); }

bool TDataForm::CheckConcurrentUpdate(const QString& F) { return nk::CheckConcurrentUpdate(F, DataFileTime, FDataFileIdentity); }

bool TDataForm::CheckTargetInUse(const QString& F) { return nk::CheckTargetInUse(F, nk::CurrentLockOwner()); }
