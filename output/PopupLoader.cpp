// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PopupLoader.h"

#include "output/ScriptTemplate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

// Written by the build (compact_template) from resources/loader.dat.
extern const char kLoaderTemplate[];
extern const std::size_t kLoaderTemplateSize;

// Wraps the built-in array without copying it, which is sound because the array lives as long as
// the program. The size is passed along, so no terminating zero is needed.
QByteArray PopupLoader::TemplateText()
{
    return QByteArray::fromRawData(kLoaderTemplate, qsizetype(kLoaderTemplateSize));
}

QByteArray PopupLoader::Fill(const QByteArray& templateText, const QString& designName,
                             const QString& popupScript, ShowTrigger trigger)
{
    const std::array<std::pair<QByteArrayView, QByteArray>, 3> words{{
        {"COOKIE_NAME", EscapeForScriptString(designName)},
        {"POPUP_SCRIPT", EscapeForScriptString(popupScript)},
        {"SHOW_TRIGGER", ShowTriggerName(trigger)},
    }};
    QByteArray script;
    // Only a first guess at the size; the script grows beyond it when the replacements are longer
    // than their words.
    script.reserve(templateText.size());
    qsizetype at = 0;
    while (at < templateText.size()) {
        const QByteArrayView rest = QByteArrayView(templateText).sliced(at);
        // No word is the beginning of another, so at most one can match at a position and their
        // order in the array does not matter.
        const auto found = std::find_if(words.begin(), words.end(),
                                        [&rest](const auto& word) { return rest.startsWith(word.first); });
        if (found == words.end()) {
            script.append(templateText.at(at));
            ++at;
            continue;
        }
        script.append(found->second);
        // Steps over the word in the template, not over its replacement: COOKIE_NAME found at 10
        // continues at 21. Inserted text is never searched, so a design named SHOW_TRIGGER keeps
        // its name.
        at += found->first.size();
    }
    return script;
}

QByteArray PopupLoader::Script(const QString& designName, const QString& popupScript, ShowTrigger trigger)
{
    return Fill(TemplateText(), designName, popupScript, trigger);
}
