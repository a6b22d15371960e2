// CBookmarkItemModel: the Qt item model of the Bookmarks window's tree, a view on the core's
// tree (CBookmarkTree inside CBookmarksDlg) without a copy of it: an index points at the
// core's item, and the tree's change signals become the model's. Label edits go to the
// window's logic as the end of a label edit; a drop goes to the window's logic, which decides
// it by its rules and moves the branch itself (the model never removes the dragged rows), so a
// test can drop through the model as a drag would. A refused drop emits DropRefused.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <array>

#include "shell/bookmarks_dlg.h"

class CBookmarkItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr char kMimeType[] = "application/x-tarnwick-bookmark";

    explicit CBookmarkItemModel(CBookmarksDlg& dlg, QObject* parent = nullptr);
    ~CBookmarkItemModel() override;

    QModelIndex IndexOf(const CBookmarkItem* item) const;
    static CBookmarkItem* ItemOf(const QModelIndex& index);
    // True while the model passes on a change of the core's tree; the view's own reports of
    // selection changes then come from the model and go nowhere.
    bool Updating() const { return m_updating > 0; }
    // True while a label edit is being stored; the core's opening of the label then asks for no
    // editor.
    bool Committing() const { return m_committing > 0; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kMimeType}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Drops the dragged item on parent (the item under the pointer). Returns false also for
    // a drop the window's logic carried out: the move is made, so nothing is left to remove.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    void DropRefused();
    // The core changed an item: its label being edited or not, expanded or not (the view
    // follows when it shows it otherwise).
    void ItemChanged(const QModelIndex& index, bool editing, bool expanded);
    // The core's selection changed.
    void SelectionChanged();

private:
    int RowOf(const CBookmarkItem* item) const;
    const std::vector<std::unique_ptr<CBookmarkItem>>& Children(const CBookmarkItem* item) const;
    void OnInserted(const CBookmarkItem* item);
    void OnRemoved(const CBookmarkItem* item);
    void OnErased();
    void OnMoved(const CBookmarkItem* parent);
    void OnChanged(const CBookmarkItem* item);

    // Not owned: the Bookmarks window's model, made on the stack before the window and gone after
    // it. The dragged item is one of its tree's.
    CBookmarksDlg& m_dlg;
    std::array<QIcon, 3> m_icons;
    mutable CBookmarkItem* m_dragItem = nullptr;
    int m_updating = 0;
    int m_committing = 0;
    std::array<int, 6> m_connections{};
    bool m_removing = false;
};
