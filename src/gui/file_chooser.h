// The file dialogs the window opens, behind one seam: the window asks ChooseFile, which shows
// Qt's file dialog; a test puts its own chooser in place, since an offscreen file dialog cannot
// be accepted. Filters come in the stored form "Text|patterns|Text|patterns||". A request of a
// kind opens in the folder last used for that kind (shell/file_folders.h), once the program
// has given its folders.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string_view>

#include "shell/file_folders.h"

struct CFileRequest {
    QString title;
    std::string_view filter;
    bool mustExist = true;  // an open dialog; otherwise a save dialog without overwrite prompt
    QString defaultName{};    // the file name offered first ("": none)
    QString defaultSuffix{};  // added to a name typed without one ("": none)
    bool confirmOverwrite = false;  // a save dialog that asks before it replaces a file
    CFileFolders::EKind kind = CFileFolders::kNone;  // the folder it opens in follows the kind
};
using FileChooser = std::function<QString(QWidget* parent, const CFileRequest& request)>;

// The chosen path, "" when the user cancelled.
QString ChooseFile(QWidget* parent, const CFileRequest& request);
// Replaces the chooser (nullptr: Qt's file dialog again).
void SetFileChooser(FileChooser chooser);
// The folders the dialogs open in (not owned; nullptr: the working folder, as Qt's default).
void SetFileFolders(CFileFolders* folders);
// "Hosts Files (HOSTS*)|hosts*;lmhosts*|..." as a Qt filter: "Hosts Files (HOSTS*) (hosts* lmhosts*);;...".
QString QtFileFilter(std::string_view filter);
