// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the popup script template as it is published: compact_template <source> <published>.
// Run by the build, so that the readable template stays the only one kept in the sources.
#include "output/ScriptCompactor.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <template> <published template>\n", argv[0]);
        return 2;
    }
    QFile source(QFile::decodeName(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::optional<QByteArray> compact = ScriptCompactor::Compact(source.readAll());
    if (!compact) {
        std::fprintf(stderr, "%s: %s ends inside a string, comment or regular expression\n", argv[0],
                     argv[1]);
        return 1;
    }
    QSaveFile published(QFile::decodeName(argv[2]));
    if (!published.open(QIODevice::WriteOnly) || published.write(*compact) != compact->size() ||
        !published.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
