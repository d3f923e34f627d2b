#pragma once
// How much of a single line of text fits a cell's width, cut between whole characters: the
// page routine PageDrawText shows a clipped single line so, each character whole.
#include <QString>

class QFontMetrics;

// The longest part of Text, in whole characters, whose ink is at most Width wide: its start, or
// its end when KeepEnd is set. Text itself when it fits.
QString FittedLine(const QFontMetrics& Metrics, const QString& Text, int Width, bool KeepEnd);
