// Starting the tank at login: the XDG autostart entry $XDG_CONFIG_HOME/autostart/ximo.desktop.
// Its presence is the whole state; the menu shows a check mark when the file exists.
#pragma once

#include <optional>

#include <QString>

namespace ximo {

// Where the autostart entry lives (the user's configuration folder as the desktop defines it).
QString loginStartPath();

// Whether the autostart entry exists.
bool startsAtLogin();

// The entry's text: a desktop entry that starts `program` (an absolute path) with no arguments.
// Empty when the path holds a control character, which no desktop entry can carry.
QString loginStartEntry(const QString& program);

// Writes the entry for `program` or removes it; a Chinese message saying what failed, if anything.
std::optional<QString> setStartsAtLogin(bool on, const QString& program);

}  // namespace ximo
