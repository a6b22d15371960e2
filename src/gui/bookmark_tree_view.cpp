#include "gui/bookmark_tree_view.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>

CBookmarkTreeView::CBookmarkTreeView(CBookmarksDlg& dlg, CBookmarkItemModel& model,
                                     QWidget* parent)
    : QTreeView(parent), m_dlg(dlg), m_model(model) {
    setModel(&model);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void CBookmarkTreeView::EditLabel(const QModelIndex& index) {
    if (!index.isValid() || state() == EditingState) return;
    setCurrentIndex(index);
    QTreeView::edit(index);
}

void CBookmarkTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        m_dlg.OnKeyDelete();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool CBookmarkTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTreeView::edit(index, trigger, event)) return false;
    CBookmarkItem* item = CBookmarkItemModel::ItemOf(index);
    if (item && m_dlg.Tree().EditedItem() != item) {
        // An edit the view began (F2, a click on the selected label) is the rename command.
        if (m_dlg.Tree().Selected() != item) {
            m_dlg.Tree().Select(item);
            m_dlg.OnSelChanged();
        }
        m_dlg.OnRename();
    }
    // The label is selected, however the edit began, so that typing replaces it.
    if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index))) editor->selectAll();
    return true;
}

void CBookmarkTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeView::closeEditor(editor, hint);
    // Enter and leaving the field have stored the label (setData); Escape stores nothing.
    if (m_dlg.LabelEditing()) m_dlg.OnEndLabelEdit(nullptr);
}

void CBookmarkTreeView::PassOver(const QPoint& point) {
    const QModelIndex under = indexAt(point);
    if (under.isValid()) m_dropTarget = under;
}

void CBookmarkTreeView::DropAt(const QMimeData* data, const QPoint& point) {
    QModelIndex target = indexAt(point);
    if (!target.isValid()) target = m_dropTarget;
    m_dropTarget = QPersistentModelIndex();
    if (target.isValid()) m_model.dropMimeData(data, Qt::MoveAction, -1, -1, target);
}

void CBookmarkTreeView::dragMoveEvent(QDragMoveEvent* event) {
    QTreeView::dragMoveEvent(event);
    PassOver(event->position().toPoint());
    if (m_dropTarget.isValid()) event->acceptProposedAction();
}

void CBookmarkTreeView::dropEvent(QDropEvent* event) {
    DropAt(event->mimeData(), event->position().toPoint());
    // The logic has moved the branch itself: the drag ends without a move for Qt to carry out.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}
