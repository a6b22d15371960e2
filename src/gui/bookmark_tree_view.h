// CBookmarkTreeView: the tree of the Bookmarks window. It shows CBookmarkItemModel and adds
// what the tree control adds: Delete (while no label is being edited) deletes, a drag moves an
// item onto the item under the pointer (over empty space the last item passed keeps being the
// target), a double-click goes to the window's logic instead of expanding, and a label edit
// that ends without storing is told to the window's logic as cancelled.
#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

#include "shell/bookmarks_dlg.h"
#include "gui/bookmark_item_model.h"

class CBookmarkTreeView : public QTreeView {
    Q_OBJECT
public:
    CBookmarkTreeView(CBookmarksDlg& dlg, CBookmarkItemModel& model, QWidget* parent);
    // Opens the label of the item for editing, unless it is being edited already.
    void EditLabel(const QModelIndex& index);
    // What a drag does at a point of the viewport (also the seam for tests, since offscreen Qt
    // delivers no drag events): passing over an item makes it the drop target; letting go
    // drops on the item there, over empty space on the last target.
    void PassOver(const QPoint& point);
    void DropAt(const QMimeData* data, const QPoint& point);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Not owned: the Bookmarks window's model and item model; the window deletes this view
    // before them.
    CBookmarksDlg& m_dlg;
    CBookmarkItemModel& m_model;
    QPersistentModelIndex m_dropTarget;
};
