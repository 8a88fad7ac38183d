/*
 * Fills the settings' account list from the mapping file, then makes one account of that list
 * current for the engine and the time reference search. Reading comes first, since activation
 * looks its account up in the list that reading leaves in the settings.
 */
#include "exchange/AccountActivation.h"

#include "config/Settings.h"
#include "engine/EngineState.h"
#include "engine/TimeReference.h"

AccountActivation::Result AccountActivation::readAccounts(const QString& mappingFile, Settings& settings) {
    const qint16 read = m_mapping.ReadAccountMapping(mappingFile);
    if (read == AccountMapping::FileMissing) {
        return Result::MappingMissing;
    }
    if (read == AccountMapping::Unreadable) {
        return Result::MappingUnreadable;
    }
    std::vector<AccountSettings>& list = settings.accounts();
    // Cleared only after both failure returns, which is what preserves the old list when reading
    // fails.
    list.clear();
    // Taken by value, so deriving the folders leaves the mapping's own record unchanged.
    for (Taccount_record a : m_mapping.accounts()) {
        AccountMapping::deriveDirectories(a);
        AccountSettings s;
        s.identifier = a.identifier;
        s.baseDirectory = a.baseDirectory;
        s.masterDataDirectory = a.masterDataDirectory;
        s.chartDataDirectory = a.chartDataDirectory;
        list.push_back(s);
    }
    return Result::Ready;
}

AccountActivation::Result AccountActivation::activate(Settings& settings, TimeReferenceState& search,
                                                      std::optional<int> number) {
    settings.ReadAccountSettings();
    // Account number 3 is index 2; a number of 0 becomes -1 and is refused below.
    const int index = number ? *number - 1 : settings.selectedAccount();
    const std::vector<AccountSettings>& list = settings.accounts();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        m_index = -1;
        return Result::NoSuchAccount;
    }
    m_index = index;
    const AccountSettings& account = list[static_cast<std::size_t>(index)];
    // The scanner values have to be in place before applyScannerToEngine passes them on. Without a
    // number they stay as the settings hold them, while the search still gets the account's own.
    if (number) {
        settings.currentScanner().background = account.background;
        settings.currentScanner().centring = account.centring;
    }
    settings.applyScannerToEngine();
    ChooseScannerProfile(search, ScannerSettings{account.background, account.centring});
    return Result::Ready;
}
