// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

QPointer<QTranslator> s_program;
QPointer<QTranslator> s_qt;

void Replace(QPointer<QTranslator>& slot, QTranslator* translator)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
    }
    slot = translator;
    if (translator)
        QCoreApplication::installTranslator(translator);
}

// A catalogue for the first of the locale's languages that has one, or none.
QTranslator* Load(const QLocale& locale, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        return translator;
    delete translator;
    return nullptr;
}

} // namespace

bool Translations::Install(const QLocale& locale)
{
    // The program's catalogues are compiled in, so the build folder and an installation find them alike.
    Replace(s_program, Load(locale, QStringLiteral("quillory"), QStringLiteral(":/translations")));
    // Qt's own texts follow into the language the program's catalogue is in, and only there, so that
    // no window mixes two (LANGUAGE=fr:de gets German from both).
    Replace(s_qt, s_program ? Load(QLocale(s_program->language()), QStringLiteral("qtbase"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                            : nullptr);
    return s_program != nullptr;
}
