/*
 * Presents the core's bookmark tree to a Qt view and carries label edits and drops back to the
 * window's logic. An index holds a pointer to the core's item, and its row is searched for when
 * needed, so there is no second tree to keep in step. The tree's signals reach the On handlers,
 * which tell the view about rows, order and data. A removal takes two signals that belong
 * together: OnRemoved begins it and OnErased ends it. Two counters let the view tell changes
 * passed on, and labels being stored, from the user's own actions.
 */
#include "gui/bookmark_item_model.h"

#include <QMimeData>
#include <algorithm>

#include "gui/qt_outputs.h"

namespace {

// Counts the model's passing on of a change, also when a handler leaves early.
class CUpdating {
public:
    // A depth and not a flag: when one change sets off another, the count goes 1, 2, 1, and
    // Updating() stays true until the outer one is done.
    explicit CUpdating(int& depth) : m_depth(depth) { ++m_depth; }
    ~CUpdating() { --m_depth; }
    CUpdating(const CUpdating&) = delete;
    CUpdating& operator=(const CUpdating&) = delete;

private:
    int& m_depth;
};

}  // namespace

CBookmarkItemModel::CBookmarkItemModel(CBookmarksDlg& dlg, QObject* parent)
    : QAbstractItemModel(parent),
      m_dlg(dlg),
      m_icons{QIcon(":/tarnwick/folder_closed.svg"), QIcon(":/tarnwick/folder_open.svg"),
              QIcon(":/tarnwick/bookmark.svg")} {
    CBookmarkTree& tree = m_dlg.Tree();
    // The destructor disconnects by position, so the order here and there must stay the same.
    m_connections = {
        tree.Inserted().Connect([this](const CBookmarkItem* item) { OnInserted(item); }),
        tree.Removed().Connect([this](const CBookmarkItem* item) { OnRemoved(item); }),
        tree.Erased().Connect([this](const CBookmarkItem*) { OnErased(); }),
        tree.Moved().Connect([this](const CBookmarkItem* item) { OnMoved(item); }),
        tree.Changed().Connect([this](const CBookmarkItem* item) { OnChanged(item); }),
        tree.SelectionChanged().Connect([this] {
            CUpdating updating(m_updating);
            emit SelectionChanged();
        }),
    };
}

// The handlers capture this model, so they must leave the tree before it goes; the window's logic
// must still exist here.
CBookmarkItemModel::~CBookmarkItemModel() {
    CBookmarkTree& tree = m_dlg.Tree();
    tree.Inserted().Disconnect(m_connections[0]);
    tree.Removed().Disconnect(m_connections[1]);
    tree.Erased().Disconnect(m_connections[2]);
    tree.Moved().Disconnect(m_connections[3]);
    tree.Changed().Disconnect(m_connections[4]);
    tree.SelectionChanged().Disconnect(m_connections[5]);
}

// An invalid index gives null, which Children takes as the root above the top-level items.
CBookmarkItem* CBookmarkItemModel::ItemOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<CBookmarkItem*>(index.internalPointer()) : nullptr;
}

const std::vector<std::unique_ptr<CBookmarkItem>>& CBookmarkItemModel::Children(
    const CBookmarkItem* item) const {
    return item ? item->children : m_dlg.Tree().TopLevel();
}

// A search through the siblings, so its cost grows with the size of the folder. An item that is
// not among its parent's children gives -1, which IndexOf turns into an invalid index.
int CBookmarkItemModel::RowOf(const CBookmarkItem* item) const {
    const auto& siblings = Children(item->parent);
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [item](const auto& sibling) { return sibling.get() == item; });
    return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

QModelIndex CBookmarkItemModel::IndexOf(const CBookmarkItem* item) const {
    if (!item) return {};
    const int row = RowOf(item);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<CBookmarkItem*>(item));
}

QModelIndex CBookmarkItemModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& children = Children(ItemOf(parent));
    if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) return {};
    return createIndex(row, 0, children[row].get());
}

QModelIndex CBookmarkItemModel::parent(const QModelIndex& child) const {
    const CBookmarkItem* item = ItemOf(child);
    // A top-level item has no parent item, and IndexOf(nullptr) gives the invalid index Qt expects
    // for the root.
    return item ? IndexOf(item->parent) : QModelIndex();
}

int CBookmarkItemModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children. The root's invalid index has column -1 and passes.
    if (parent.column() > 0) return 0;
    return static_cast<int>(Children(ItemOf(parent)).size());
}

int CBookmarkItemModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CBookmarkItemModel::data(const QModelIndex& index, int role) const {
    const CBookmarkItem* item = ItemOf(index);
    if (!item) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::AccessibleTextRole: return ToQt(item->label);
        case Qt::DecorationRole:
            // The image number picks from m_icons: 0 the closed folder, 1 the open one, 2 the
            // bookmark. Any other number shows no icon.
            return item->image >= 0 && item->image < static_cast<int>(m_icons.size())
                       ? m_icons[item->image]
                       : QVariant();
        default: return {};
    }
}

bool CBookmarkItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    CBookmarkItem* item = ItemOf(index);
    if (!item || role != Qt::EditRole) return false;
    // Held to the end of the function, so that the rename started below does not open a second
    // editor.
    CUpdating committing(m_committing);
    if (m_dlg.Tree().EditedItem() != item) {
        // An edit the view began itself (a click on the selected label) is a rename.
        m_dlg.Tree().Select(item);
        m_dlg.OnSelChanged();
        m_dlg.OnRename();
    }
    const std::string label = FromQt(value.toString());
    // The logic decides what becomes of the label; the view learns of a change through the tree's
    // signals, so no dataChanged is emitted here.
    m_dlg.OnEndLabelEdit(&label);
    return true;
}

Qt::ItemFlags CBookmarkItemModel::flags(const QModelIndex& index) const {
    // The empty area below the items accepts drops by its flags, but canDropMimeData refuses them,
    // as it needs a valid parent.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

QMimeData* CBookmarkItemModel::mimeData(const QModelIndexList& indexes) const {
    // The drop works with this pointer and not with the number in the mime data, so only a drag
    // begun in this model can be dropped.
    m_dragItem = indexes.isEmpty() ? nullptr : ItemOf(indexes.front());
    if (!m_dragItem) return nullptr;
    auto* data = new QMimeData;
    data->setData(kMimeType, QByteArray::number(m_dragItem->data));
    return data;
}

bool CBookmarkItemModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int,
                                         int, const QModelIndex& parent) const {
    return data && data->hasFormat(kMimeType) && action == Qt::MoveAction && m_dragItem &&
           parent.isValid();
}

bool CBookmarkItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                      int column, const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    // Cleared before the logic runs, so the finished drag leaves no pointer behind and a repeated
    // drop is refused.
    CBookmarkItem* dragged = std::exchange(m_dragItem, nullptr);
    if (!m_dlg.OnDrop(dragged, ItemOf(parent))) emit DropRefused();
    return false;
}

void CBookmarkItemModel::OnInserted(const CBookmarkItem* item) {
    // The item is in the tree already; the rows are told as they are now.
    CUpdating updating(m_updating);
    const int row = RowOf(item);
    beginInsertRows(IndexOf(item->parent), row, row);
    endInsertRows();
}

void CBookmarkItemModel::OnRemoved(const CBookmarkItem* item) {
    // Told before the tree takes the item away; OnErased ends the removal after it.
    CUpdating updating(m_updating);
    // The dragged item may lie deep inside the removed branch; forgetting it keeps a later drop
    // from using a deleted item.
    if (m_dragItem && CBookmarkTree::IsInBranch(m_dragItem, item)) m_dragItem = nullptr;
    const int row = RowOf(item);
    // Remembers whether a removal was begun, since Qt needs each endRemoveRows to match a
    // beginRemoveRows. For an item without a row, OnErased then does nothing.
    m_removing = row >= 0;
    if (m_removing) beginRemoveRows(IndexOf(item->parent), row, row);
}

void CBookmarkItemModel::OnErased() {
    CUpdating updating(m_updating);
    // The flag is reset before Qt is told, so a handler that runs during the call finds no removal
    // open.
    if (std::exchange(m_removing, false)) endRemoveRows();
}

void CBookmarkItemModel::OnMoved(const CBookmarkItem* parent) {
    // The children are in their new order already; the indexes kept by the view follow them.
    CUpdating updating(m_updating);
    const QModelIndex parentIndex = IndexOf(parent);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)},
                                QAbstractItemModel::VerticalSortHint);
    QModelIndexList from, to;
    for (const QModelIndex& kept : persistentIndexList()) {
        const CBookmarkItem* item = ItemOf(kept);
        // Only direct children of this parent have new rows. Deeper items keep theirs, because an
        // index holds the row within its own parent. A kept index at row 2 whose item is now first
        // is mapped to row 0.
        if (item && item->parent == parent) {
            from << kept;
            to << IndexOf(item);
        }
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({QPersistentModelIndex(parentIndex)}, QAbstractItemModel::VerticalSortHint);
}

void CBookmarkItemModel::OnChanged(const CBookmarkItem* item) {
    CUpdating updating(m_updating);
    const QModelIndex at = IndexOf(item);
    if (!at.isValid()) return;
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole, Qt::DecorationRole});
    // Sent after dataChanged, so the view has the new label before it follows the editing and
    // expanded states.
    emit ItemChanged(at, m_dlg.Tree().EditedItem() == item, item->expanded);
}
