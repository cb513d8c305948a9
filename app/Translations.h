// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLocale;

// The program's own catalogue and Qt's (standard buttons and dialogs) for the user's language.
class Translations
{
public:
    // Replaces the catalogues installed by an earlier call with those for the locale's languages,
    // most preferred first. True when the program's own catalogue was found for one of them;
    // English, the source language, has none. Qt's catalogue comes only with the program's.
    static bool Install(const QLocale& locale);
};
