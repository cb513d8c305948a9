// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a script template as it is published: compact_template <source> <published> [<symbol>].
// Run by the build, so that the readable template stays the only one kept in the sources. With a
// symbol, the published template is written as a C++ source defining the bytes (char symbol[]) and
// their count (std::size_t symbolSize), for a template built into the program.
#include "output/ScriptCompactor.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

QByteArray AsCppSource(const QByteArray& bytes, const QByteArray& symbol)
{
    QByteArray source =
        "// Written by compact_template: do not edit.\n#include <cstddef>\nextern const char " + symbol +
        "[];\nextern const std::size_t " + symbol + "Size;\nconst char " + symbol + "[] = \"";
    for (const char c : bytes) {
        if (c == '\n')
            source += "\\n\"\n\"";
        else if (c == '"' || c == '\\' || c == '?')
            source += '\\' + QByteArray(1, c);
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            source += QByteArray("\\") +
                      QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        else
            source += c;
    }
    return source + "\";\nconst std::size_t " + symbol + "Size = " + QByteArray::number(bytes.size()) + ";\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <template> <published template> [<C++ symbol>]\n", argv[0]);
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
    const QByteArray text = argc == 4 ? AsCppSource(*compact, argv[3]) : *compact;
    QSaveFile published(QFile::decodeName(argv[2]));
    if (!published.open(QIODevice::WriteOnly) || published.write(text) != text.size() ||
        !published.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
