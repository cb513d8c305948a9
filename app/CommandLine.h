// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The program's command line: `quillory [DESIGN]` opens a design in the window; `--export DESIGN --to DIR`
// and `--preview DESIGN` write files without any window and end.
class CommandLine
{
public:
    // The arguments the program was started with, as the application object would read them.
    static QStringList Arguments(int argc, char** argv);

    // Checks the whole command line and prints nothing, so that it works before any application
    // object exists and before anything needs a display. False with --help, --version or an error:
    // Finish() then says what it must and the program ends with its exit code.
    bool Parse(const QStringList& arguments);
    bool Finished() const { return m_finished; }
    int ExitCode() const { return m_exitCode; }
    // Prints the help or the version on stdout, or the one line of a refusal on stderr; the exit code.
    int Finish() const;
    // True for a whole command line that opens the window: only then is a display needed.
    bool OpensWindow() const;
    QString DesignToOpen() const { return m_design; }

    // Runs --export or --preview; the exit code: 0 on success, 1 with a one-line reason on stderr.
    int RunHeadless() const;

private:
    int Export() const;
    int Preview() const;

    bool m_finished = false;
    int m_exitCode = 0;
    QString m_message;
    bool m_exporting = false;
    bool m_previewing = false;
    QString m_design;
    QString m_exportDesign;
    QString m_exportFolder;
    QString m_previewDesign;
};
