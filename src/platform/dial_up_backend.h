// IDialUpBackend: what the program asks of the platform's dial-up service: its
// phonebook entries, whether a connection an account or the keep-alive duty
// needs is active, and whether a dial is in progress. Without such a service (or
// with the features switched off) there are no entries, nothing dials and every
// connection test is true.
#pragma once

#include <string>
#include <vector>

class IDialUpBackend {
public:
    virtual ~IDialUpBackend() = default;
    virtual std::vector<std::string> Entries() const = 0;
    virtual bool IsDialling() const = 0;
    // account "": is any dial-up connection active.
    virtual bool IsRequiredConnectionActive(const std::string& account) const = 0;
};
