#include "gui/file_chooser.h"

#include <QFileDialog>
#include <QStringList>

#include "gui/qt_outputs.h"

namespace {

FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

}  // namespace

QString QtFileFilter(std::string_view filter) {
    const QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ').replace("*.*", "*");
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters.join(";;");
}

void SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

QString ChooseFile(QWidget* parent, const CFileRequest& request) {
    if (Chooser()) return Chooser()(parent, request);
    const QString filter = QtFileFilter(request.filter);
    if (request.mustExist) return QFileDialog::getOpenFileName(parent, request.title, {}, filter);
    QFileDialog dialog(parent, request.title, request.defaultName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}
