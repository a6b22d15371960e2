/*
 * Asks the user for a file name, through a replacement chooser when one is set and through
 * QFileDialog otherwise. The chooser and the folders are program-wide values held in function
 * statics, set from outside and read at each request.
 */
#include "gui/file_chooser.h"

#include <QFileDialog>
#include <QStringList>

#include "gui/qt_outputs.h"

namespace {

FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

CFileFolders*& Folders() {
    static CFileFolders* folders = nullptr;
    return folders;
}

}  // namespace

QString QtFileFilter(std::string_view filter) {
    const QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    // Takes the parts in pairs up to the first empty description: "Text Files (*.txt)|*.txt|All
    // Files (*.*)|*.*||" becomes "Text Files (*.txt);;All Files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        // In Qt "*.*" would match only names with a dot, so it becomes "*".
        patterns.replace(';', ' ').replace("*.*", "*");
        // The description names its patterns already ("Text Files (*.txt)"): the dialog shows
        // them once, as the dialog reads them.
        QString description = parts[i];
        if (description.endsWith(')') && description.contains(" (")) {
            description.truncate(description.lastIndexOf(" ("));
        }
        filters << description + " (" + patterns + ")";
    }
    return filters.join(";;");
}

void SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

void SetFileFolders(CFileFolders* folders) { Folders() = folders; }

QString ChooseFile(QWidget* parent, const CFileRequest& request) {
    // A replacement answers alone: no folder is looked up or remembered.
    if (Chooser()) return Chooser()(parent, request);
    CFileFolders* folders = Folders();
    const QString start =
        folders ? ToQt(folders->StartPath(request.kind, FromQt(request.defaultName)))
                : request.defaultName;
    QFileDialog dialog(parent, request.title, start, QtFileFilter(request.filter));
    dialog.setAcceptMode(request.mustExist ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().front();
    // Reached only after an accepted choice, so a cancelled dialog leaves the remembered folder as
    // it was.
    if (folders) folders->Remember(request.kind, FromQt(chosen));
    return chosen;
}
