#pragma once

#include "exchange/UMasterDataXML.h"
#include "exchange/XmlReadError.h"

#include <QList>
#include <QString>

// The accounts of the workstation, read from the upload tool's "AccountMapping.xml".
class AccountMapping {
public:
    static constexpr qint16 FileMissing = 0;
    static constexpr qint16 Unreadable = 99;

    // "<appdata>/CorvaneAutomaticUpload/Settings/AccountMapping.xml"
    static QString mappingFilePath(const QString& appDataFolder);
    // Fills the two data directories of an account from its base directory.
    static void deriveDirectories(Taccount_record& account);

    // 0 when the file does not exist, 99 when it cannot be read (see errorString()), otherwise the
    // number of accounts. Empties the account list first and selects account 0.
    qint16 ReadAccountMapping(const QString& filePath);

    const QList<Taccount_record>& accounts() const { return m_accounts; }
    // The account settings fill the per-account values in place.
    QList<Taccount_record>& accounts() { return m_accounts; }
    // nullptr outside the list.
    const Taccount_record* account(int index) const;

    int selectedAccount() const { return m_selected; }
    void setSelectedAccount(int index) { m_selected = index; }

    bool hasError() const { return m_error.isSet(); }
    const XmlReadError& error() const { return m_error; }
    QString errorString() const { return m_error.report(); }

private:
    QList<Taccount_record> m_accounts;
    int m_selected = 0;
    XmlReadError m_error;
};
