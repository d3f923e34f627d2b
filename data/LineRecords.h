#pragma once
// Helpers over the line records: clearing them, emptying the rate caches, and the matchers of
// budget lines, memo texts and viewer cells that need no side of a journal line.
#include <QString>
#include <QStringList>

#include "platform/Currency.h"
#include "store/TypeDef.h"

// Every field empty or 0; ActType "0000000" and TRType ttNone.
void ActDataClear(TActData& Line);
void BudDataClear(TBudData& Line);
void TradeDataClear(TTradeData& Trade);
// The caches sized to MTypeList (BrandList) with every entry empty.
void MRateCacheClear();
void BRateCacheClear();

// Value := Amount and true when Amount is not 0 and Code occurs in the cell's key list.
bool GetObjRecKeyValue(const TObjRec& Cell, const QString& Code, Currency& Value, Currency Amount);
// True when no memo word is given, or some trimmed, non-empty line contains one of them.
bool IsNotesMatch(const QStringList& Lines, const TSearchInfo& Conditions);
// Amount range by the category's class, categories and memo words of a budget-line search.
bool IsBudSearchMatch(const TBudData& Line, const TSearchInfo& Conditions);
