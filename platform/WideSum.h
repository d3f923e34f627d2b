#pragma once
// The exact sum of amounts, nk::WideSum, lives with the amount type (platform/Currency.h).
#include "platform/Currency.h"
#include "platform/SumStops.h"
