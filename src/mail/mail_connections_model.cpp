/*
 * Keeps two sorted lists, the connections an account uses and those still available, and moves
 * entries between them. Show fills both for a profile; Add and Remove then write a change to the
 * database and move the entry. At most one list has a selection, and m_changed is emitted once
 * after each change.
 */
#include "mail/mail_connections_model.h"

#include <algorithm>

#include "foundation/text_compare.h"

CMailConnectionsModel::CMailConnectionsModel(CTarnwickDB& database,
                                             const std::vector<std::string>& phonebookEntries)
    : m_database(database) {
    Insert(m_all, kPermanentConnection);
    for (const std::string& entry : phonebookEntries) Insert(m_all, entry);
    m_available = m_all;
}

void CMailConnectionsModel::Insert(std::vector<std::string>& list, const std::string& item) {
    // The search relies on the list already being sorted without regard to case, so entries may be
    // added only through here.
    list.insert(std::upper_bound(list.begin(), list.end(), item, LessIgnoringCase), item);
}

int CMailConnectionsModel::Neighbour(const std::vector<std::string>& list, int index) {
    // After a removal the same index is the next entry, or the last one if the end was removed:
    // index 2 with 2 entries left gives 1. An empty list gives -1, no selection.
    return std::min(index, static_cast<int>(list.size()) - 1);
}

void CMailConnectionsModel::Show(const std::string& profile) {
    m_account.clear();
    m_available = m_all;
    m_selectedAccount = m_selectedAvailable = -1;
    if (!profile.empty()) {
        std::vector<std::string> needed;
        m_database.ListRASConnections(needed, m_available, profile);
        for (const std::string& connection : needed) Insert(m_account, connection);
    }
    m_changed.Emit();
}

void CMailConnectionsModel::SelectAccountConnection(int index) {
    PickAccountConnection(index);
    m_changed.Emit();
}

void CMailConnectionsModel::SelectAvailable(int index) {
    PickAvailable(index);
    m_changed.Emit();
}

// Emits nothing, so Remove can use it and still signal once. An index out of range clears only
// this list's selection.
void CMailConnectionsModel::PickAccountConnection(int index) {
    m_selectedAccount = index >= 0 && index < static_cast<int>(m_account.size()) ? index : -1;
    if (m_selectedAccount >= 0) m_selectedAvailable = -1;
}

void CMailConnectionsModel::PickAvailable(int index) {
    m_selectedAvailable = index >= 0 && index < static_cast<int>(m_available.size()) ? index : -1;
    if (m_selectedAvailable >= 0) m_selectedAccount = -1;
}

// The permanent connection stands alone: nothing can join it, and it can be added only to an empty
// list.
bool CMailConnectionsModel::AddEnabled() const {
    if (m_selectedAvailable < 0) return false;
    const auto holdsPermanent = [](const std::string& item) {
        return SameTextIgnoringCase(item, kPermanentConnection);
    };
    if (std::any_of(m_account.begin(), m_account.end(), holdsPermanent)) return false;
    return m_account.empty() ||
           !holdsPermanent(m_available[static_cast<std::size_t>(m_selectedAvailable)]);
}

bool CMailConnectionsModel::Add(const std::string& profile) {
    if (!AddEnabled() || profile.empty()) return false;
    const auto at = m_available.begin() + m_selectedAvailable;
    // A copy, because erasing the entry ends the life of the string that the iterator points to.
    const std::string connection = *at;
    m_database.AddRASConnection(profile, connection);
    m_available.erase(at);
    Insert(m_account, connection);
    PickAvailable(Neighbour(m_available, m_selectedAvailable));
    m_changed.Emit();
    return m_database.IsDatabaseOpen();
}

bool CMailConnectionsModel::Remove(const std::string& profile) {
    if (!RemoveEnabled() || profile.empty()) return false;
    // RemoveEnabled must have been checked first, as the selection may be -1.
    const auto at = m_account.begin() + m_selectedAccount;
    const std::string connection = *at;
    m_database.RemoveRASConnection(profile, connection);
    m_account.erase(at);
    Insert(m_available, connection);
    PickAccountConnection(Neighbour(m_account, m_selectedAccount));
    m_changed.Emit();
    return m_database.IsDatabaseOpen();
}
