// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas/CanvasHost.h"
#include "canvas/DesignTool.h"
#include "model/AreaShape.h"
#include "model/TextStyle.h"
#include "output/PublishOptions.h"
#include "platform/LogicalFont.h"
#include "platform/TextLook.h"

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <memory>

class CDesignWnd;
class CFontCombo;
class CImagesPreview;
class CPictureFolders;
class CObjectListBox;
class CPanelWnd;
class CPublishDlg;
class CSizeCombo;
class CTextObject;
class QAction;
class QUrl;
class QMenu;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;

// The program's only top-level window: the toolbars, the gallery, the object list, the canvas and
// the status bar, laid out to fixed pixel positions; it routes every command and keeps the lists
// and buttons in step with the canvas.
class DesignLock;
class PreviewServer;

class CMainFrame : public QMainWindow, public CanvasHost
{
    Q_OBJECT
public:
    // programFolder is where the data files lie; by default CDesignerApp::ProgramFolder().
    explicit CMainFrame(QWidget* parent = nullptr, const QString& programFolder = {});
    ~CMainFrame() override;

    const QByteArray& TemplateText() const { return m_templateText; }
    void SetTemplateText(const QByteArray& text) { m_templateText = text; }

    // What the user is asked for: a file to open or save, or whether to save changes first. Dialogs by
    // default; tests answer them instead.
    enum class FileChoice
    {
        OpenPicture,
        OpenDesign,
        SaveDesign,
        PlacePicture
    };
    using FileChooser = std::function<QString(FileChoice choice)>;
    using SaveQuestion = std::function<QMessageBox::StandardButton()>;
    using MessageReporter = std::function<void(const QString& text)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The pictures to add to the user's own folder; none when cancelled.
    using PicturesChooser = std::function<QStringList()>;
    void SetPicturesChooser(PicturesChooser chooser) { m_choosePictures = std::move(chooser); }
    void SetSaveQuestion(SaveQuestion question) { m_askToSave = std::move(question); }
    // Asked when a design to open is open in another running Quillory (holder says which): Open opens
    // it read-only, anything else leaves it closed. A message box unless a caller (a test) sets one.
    using LockQuestion = std::function<QMessageBox::StandardButton(const QString& holder)>;
    void SetLockQuestion(LockQuestion question) { m_askAboutLock = std::move(question); }
    // The open design may not be saved under its own file: another Quillory has it open.
    bool IsReadOnly() const { return m_readOnly; }
    void SetMessageReporter(MessageReporter reporter) { m_reportMessage = std::move(reporter); }
    // Runs the publish wizard; true when it ended by publishing. Modal by default.
    void SetWizardRunner(std::function<bool(CPublishDlg&)> runner) { m_runWizard = std::move(runner); }
    // Opens the preview page; the desktop's browser by default.
    void SetPreviewOpener(std::function<bool(const QUrl&)> opener) { m_openPreview = std::move(opener); }

    // Designs. Each that would discard a modified design asks first; false when nothing happened.
    [[nodiscard]] bool OpenDesign(const QString& path);
    [[nodiscard]] bool StartDesignOnPicture(const QString& path);
    [[nodiscard]] bool SaveDesign();
    [[nodiscard]] bool SaveDesignAs();
    [[nodiscard]] bool SaveAsNewPopup();
    // Asks whether to save a modified design; false when the user cancelled (or saving failed).
    [[nodiscard]] bool MaybeSave();
    bool IsDesignModified() const;
    QString CurrentFile() const { return m_currentFile; }
    const PublishOptions& DesignOptions() const { return m_publishOptions; }
    static QStringList RecentDesigns();

    // CanvasHost
    void AddObjectToList(CDesignObject* object) override;
    void InsertObjectInList(CDesignObject* object, int index) override;
    void OnObjectChanged(CDesignObject* object) override;
    std::optional<QColor> ChooseColor(const QColor& initial) override;
    void SyncSelection(CDesignObject* object) override;
    void UpdateToolButtons() override;
    void RemoveObjectFromList(CDesignObject* object) override;
    void ShowStatusMessage(const QString& text) override;

    void UpdateStyleBar();
    // A picture listed by the gallery, by file name: the first of that name.
    void OnPictureChosen(const QString& fileName);
    void ScanPictureFolder();
    // Copies pictures into the user's folder, each under a name not yet taken there, and shows them;
    // says why for each that could not be copied. The number copied.
    int AddPictures(const QStringList& paths);

    CDesignWnd* Canvas() const { return m_canvas; }
    CImagesPreview* Gallery() const { return m_gallery; }
    CObjectListBox* ObjectList() const { return m_objectList; }
    // The gallery's pictures by file name, in its order.
    QStringList PictureFiles() const;
    // The program's own picture folder, ending with "/".
    const QString& PictureFolder() const { return m_pictureFolder; }
    const QString& TransparentPicturePath() const { return m_transparentPicturePath; }
    // The action of a command, in the menu and on a toolbar alike.
    QAction* MenuAction(int commandId) const { return m_actions.value(commandId); }
    // The action a toolbar button carries: the command's own, but for Publish and Preview, whose
    // buttons on the main toolbar stay enabled without a picture.
    QAction* ToolbarAction(int commandId) const;
    QPushButton* PublishButton() const { return m_publishButton; }
    QPushButton* PreviewButton() const { return m_previewButton; }
    QLabel* MessagePane() const { return m_messagePane; }
    CFontCombo* FontList() const { return m_fontCombo; }
    CSizeCombo* SizeList() const { return m_sizeCombo; }

signals:
    void AboutRequested();

public slots:
    void OnPreview();
    void OnPublish();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QUrl ServePreview(const QUrl& page, const QStringList& files);
    // What the window's first paint need not wait for.
    void FinishStart();
    bool LockDesign(const QString& path, std::unique_ptr<DesignLock>& lock, bool& readOnly);
    // Window creation, split by concern.
    void CreateMenu();
    void CreateFileMenu();
    void CreateEditMenu();
    // The undo stack's own actions, which name the step and enable themselves.
    void CreateUndoActions(QMenu* edit);
    void CreateViewMenu();
    // A picture chosen in the gallery starts a new design on it, once the open one is dealt with.
    void OpenChosenPicture(const QString& path);
    void CreateAccelerators();
    // Commands: one action each, made from a row of a table.
    struct Command;
    QAction* AddCommand(const Command& command);
    void AddCommands(QMenu* menu, const QList<Command>& commands);
    void AddToToolbar(QToolBar* toolbar, QAction* action);
    // The commands on the toolbars, made before the toolbars; the menus' own are made with them.
    void CreateActions();
    void CreatePanels();
    void CreateToolbars();
    void CreateMainToolbar();
    void CreateStatusBar();
    // Alignment, line spacing, outline and shadow of the selected text.
    void CreateLookCommands();
    CTextObject* SelectedText() const;
    // One undo step named step (with the text's name for %1).
    void ChangeLook(const QString& step, const std::function<void(TextLook&)>& change);
    void ChooseLookColour(bool shadow);

    void RecalcLayout();
    // The object list, the two push buttons and the style lists take the desktop's font, at least
    // as large as the classic 13-pixel one.
    void ApplyDesktopFont();
    // The push buttons' common size and the style lists' field height for their fonts, never
    // below the classic sizes.
    QSize PushButtonSize() const;
    int ListFieldHeight() const;
    // Every command's enabled and checked state, from its rule.
    void UpdateActions();
    void UpdateLockIndicators();
    void OnTool(DesignTool tool);
    void OnAreaShape(AreaShape shape);
    void AddAreaShapeMenu();
    void OnStyleCommand(TextStyle style);
    void OnNewFromPicture();
    void OnOpenDesign();
    void OnInsertPicture();
    void OnFontChosen();
    void OnSizeChosen();
    void OnObjectListSelChange(CDesignObject* object);
    void FillRecentMenu();

    [[nodiscard]] bool WriteDesign(const QString& path);
    QString ChooseDesignPath();
    void SetCurrentFile(const QString& path);
    void UpdateModifiedMark();
    void AddRecentDesign(const QString& path);
    void RemoveRecentDesign(const QString& path);
    void ReportMessage(const QString& text);
    // Ends an open text edit, keeping it: what is written, saved or shown is what was typed.
    void CommitEditing();

    CDesignWnd* m_canvas = nullptr;
    QStatusBar* m_statusBar = nullptr;
    LogicalFont m_font;
    QPushButton* m_publishButton = nullptr;
    QPushButton* m_previewButton = nullptr;
    CPanelWnd* m_leftPanel = nullptr;
    CPanelWnd* m_topPanel = nullptr;
    CObjectListBox* m_objectList = nullptr;
    CImagesPreview* m_gallery = nullptr;
    QToolBar* m_toolsToolbar = nullptr;
    QToolBar* m_mainToolbar = nullptr;
    QToolBar* m_styleToolbar = nullptr;
    QMenu* m_lookMenu = nullptr;
    CFontCombo* m_fontCombo = nullptr;
    CSizeCombo* m_sizeCombo = nullptr;
    QByteArray m_templateText;
    QString m_pictureFolder;
    CPictureFolders* m_pictureFolders = nullptr;
    QString m_transparentPicturePath;
    QString m_manualPath;

    QWidget* m_client = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_capsIndicator = nullptr;
    QLabel* m_numIndicator = nullptr;
    QLabel* m_scrollIndicator = nullptr;
    QHash<int, QAction*> m_actions;
    struct CommandState
    {
        QAction* action;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };
    QList<CommandState> m_commandStates;
    QMenu* m_recentMenu = nullptr;
    QAction* m_zoomShown = nullptr;

    QString m_currentFile;
    PublishOptions m_publishOptions;
    // Publish options chosen since the last save: a change of the design, though not an undoable one.
    bool m_optionsChanged = false;
    // The design's files were published before under its name (it was reopened or published).
    bool m_republishing = false;
    FileChooser m_chooseFile;
    PicturesChooser m_choosePictures;
    SaveQuestion m_askToSave;
    LockQuestion m_askAboutLock;
    // The mark beside the open design's file that this window has it.
    std::unique_ptr<DesignLock> m_lock;
    bool m_readOnly = false;
    bool m_startFinished = false;
    MessageReporter m_reportMessage;
    std::function<bool(const QUrl&)> m_openPreview;
    std::function<bool(CPublishDlg&)> m_runWizard;
    // Serves the preview on the loopback from the first preview until the window closes.
    std::unique_ptr<PreviewServer> m_previewServer;
};
