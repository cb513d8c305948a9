#pragma once

#include <QStringList>

// The program's command line: `quillory [DESIGN]` opens a design in the window; `--export DESIGN --to DIR`
// and `--preview DESIGN` write files without any window and end.
class CommandLine
{
public:
    // True when arguments ask for work without a window: the caller must not need a display then.
    static bool IsHeadless(int argc, char** argv);

    // Parses the application's arguments. With --help, --version or an error it has printed what it
    // must and the program ends with exitCode.
    bool Parse(const QStringList& arguments);
    bool Finished() const { return m_finished; }
    int ExitCode() const { return m_exitCode; }
    QString DesignToOpen() const { return m_design; }

    // Runs --export or --preview; the exit code: 0 on success, 1 with a one-line reason on stderr.
    int RunHeadless() const;

private:
    int Export() const;
    int Preview() const;

    bool m_finished = false;
    int m_exitCode = 0;
    QString m_design;
    QString m_exportDesign;
    QString m_exportFolder;
    QString m_previewDesign;
};
