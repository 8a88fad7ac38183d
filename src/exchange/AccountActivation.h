#pragma once

#include "exchange/AccountMapping.h"

#include <QString>

#include <optional>

class Settings;
struct TimeReferenceState;

// The workstation's accounts and the one in use, taken alike by the client's session and chartread: the account
// mapping read into the settings' account list, then one account activated for the readings.
class AccountActivation {
public:
    enum class Result {
        Ready,
        MappingMissing,    // no mapping file
        MappingUnreadable, // see errorString()
        NoSuchAccount,     // the account asked for is not in the list
    };

    // Reads the mapping file and puts its accounts, with their data folders, into the settings' account list in
    // place of what it held. A missing or unreadable file leaves the list as it was.
    Result readAccounts(const QString& mappingFile, Settings& settings);

    // Reads the accounts' settings and takes the account `number` (1-based) or, without one, the account the settings
    // select. A number given also makes that account's scanner values the engine's, as selecting it in the account
    // dialog does. The account's own scanner values choose the time reference search's first profile.
    Result activate(Settings& settings, TimeReferenceState& search, std::optional<int> number = std::nullopt);

    const AccountMapping& mapping() const { return m_mapping; }
    // The account activated last, 0-based into the settings' list; -1 before or after a failed activation.
    int index() const { return m_index; }
    // Why the mapping file could not be read.
    QString errorString() const { return m_mapping.errorString(); }

private:
    AccountMapping m_mapping;
    int m_index = -1;
};
