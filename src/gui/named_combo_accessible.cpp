#include "gui/named_combo_accessible.h"

#include <QAbstractItemView>
#include <algorithm>

CNamedComboAccessible::CNamedComboAccessible(QComboBox* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

void* CNamedComboAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CNamedComboAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return Combo()->accessibleName();
    if (t == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(t);
}

int CNamedComboAccessible::childCount() const {
    return Combo()->view() ? 1 : 0;
}

QAccessibleInterface* CNamedComboAccessible::child(int index) const {
    if (index != 0 || Combo()->view() == nullptr) return nullptr;
    return QAccessible::queryAccessibleInterface(Combo()->view());
}

int CNamedComboAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && Combo()->view() && child->object() == Combo()->view() ? 0 : -1;
}

QStringList CNamedComboAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void CNamedComboAccessible::doAction(const QString& actionName) {
    if (actionName != showMenuAction() && actionName != pressAction()) return;
    if (Combo()->view()->isVisible()) {
        Combo()->hidePopup();
    } else {
        Combo()->showPopup();
    }
}

void CNamedComboAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

QString CNamedComboAccessible::text(int startOffset, int endOffset) const {
    const QString current = Combo()->currentText();
    if (endOffset < 0 || endOffset > current.size()) endOffset = static_cast<int>(current.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return current.mid(startOffset, endOffset - startOffset);
}

int CNamedComboAccessible::characterCount() const {
    return static_cast<int>(Combo()->currentText().size());
}

QString CNamedComboAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

namespace {

QAccessibleInterface* NamedComboFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* combo = qobject_cast<QComboBox*>(object);
    if (combo == nullptr || combo->isEditable() || combo->accessibleName().isEmpty())
        return nullptr;
    return new CNamedComboAccessible(combo);
}

}  // namespace

void InstallNamedComboAccessibility() {
    QAccessible::installFactory(NamedComboFactory);
}
