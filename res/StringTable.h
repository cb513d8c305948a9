// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's strings by id, in the user's language: tooltips and status prompts are looked up by command
// id.
class StringTable
{
public:
    // The string with that id, or nothing when there is none.
    static QString Load(int id);
    // The same in English, whatever the user's language: for names that code finds things by.
    static QString Untranslated(int id);
    // The status-bar prompt of a command: its string up to the first line break.
    static QString Prompt(int id);
    // A command's tooltip: its string after the first line break, or all of a string without one, cut
    // to what the classic tooltip buffer held: 79 characters.
    static QString Tooltip(int id);
};
