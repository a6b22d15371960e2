// CMailConnectionsModel: the connection lists of the Mail Accounts page without their widgets:
// the dial-up connections the shown account needs, the ones still available ("Permanent
// Connection" and the phonebook entries), the one selection the two lists share, and the rules
// of the "&<< Add" and "Remove &>>" buttons. Every change goes to the database at once. Each
// request that changes the lists or the selection emits Changed() once.
#pragma once

#include <string>
#include <vector>

#include "appdb/tarnwick_db.h"
#include "foundation/change_signal.h"

class CMailConnectionsModel {
public:
    static constexpr char kPermanentConnection[] = "Permanent Connection";

    CMailConnectionsModel(CTarnwickDB& database, const std::vector<std::string>& phonebookEntries);

    // Shows the connections of the profile ("": none); nothing is selected.
    void Show(const std::string& profile);
    const std::vector<std::string>& AccountConnections() const { return m_account; }
    const std::vector<std::string>& Available() const { return m_available; }

    // Selecting an item in one list takes the selection from the other; -1 selects nothing.
    void SelectAccountConnection(int index);
    void SelectAvailable(int index);
    int SelectedAccountConnection() const { return m_selectedAccount; }
    int SelectedAvailable() const { return m_selectedAvailable; }

    // The account's list and its label.
    bool AccountListEnabled() const { return !m_account.empty(); }
    bool RemoveEnabled() const { return m_selectedAccount >= 0; }
    // An account that needs "Permanent Connection" needs nothing else, and "Permanent
    // Connection" is never added to a list that holds others.
    bool AddEnabled() const;

    // "&<< Add" and "Remove &>>" for the profile in the page's field, which need not be stored
    // as an account yet: false when the button is disabled or the profile is empty.
    bool Add(const std::string& profile);
    bool Remove(const std::string& profile);

    CChangeSignal& Changed() { return m_changed; }

private:
    void PickAccountConnection(int index);
    void PickAvailable(int index);
    static void Insert(std::vector<std::string>& list, const std::string& item);
    // The item at the same place after a removal, or the one before when the last went.
    static int Neighbour(const std::vector<std::string>& list, int index);

    // Not owned: the main window's database, which outlives this model.
    CTarnwickDB& m_database;
    std::vector<std::string> m_all;
    std::vector<std::string> m_account;
    std::vector<std::string> m_available;
    int m_selectedAccount = -1;
    int m_selectedAvailable = -1;
    CChangeSignal m_changed;
};
