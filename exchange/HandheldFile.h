#pragma once
// The data file of the handheld edition (".BTP") as the statement import reads it.
//
// A text file (CP932 unless a byte-order mark says UTF-8 or UTF-16; lines end at CR LF, LF or
// CR), each line trimmed of control characters and half- and full-width blanks at both ends:
//   PRCVERSION=...              ignored
//   DATAVERSION=VER.4.0         the data version; any other version stops the reading there
//   USERNAME=...                the user name
//   <ACTUAL START>              opens a block (any letter case)
//   date TAB category TAB account TAB deposit TAB withdrawal TAB memo
//   <ACTUAL END>                closes it
#include <QString>

#include <functional>

#include "exchange/DLFile.h"

// Writes every line of every block with a date and an amount into DLFile.TXT (date as in the
// file, category text, account text, deposit, withdrawal, memo). Returns the number of lines
// written, 0 for a handheld file without usable lines, -1 for a missing file or one without a
// block (also one whose version line, before any block, names another version). The file's last
// line, when it is a line of a block without its line end and the block's end mark never came, is
// left out: the file was cut off, maybe between two characters of that line. LeftOut, when given,
// counts the lines of a block it left out (no date, no amount, cut off) by their fault. Progress,
// when given, gets the bytes read now and then; when it returns false the reading stops and the
// result is nk::kDLReadStopped.
int ReadHandheldFile(const QString& FileName, QString& DataVersion, QString& UserName,
                     nk::DLLeftOut* LeftOut = nullptr, const std::function<bool(qint64)>& Progress = {});
