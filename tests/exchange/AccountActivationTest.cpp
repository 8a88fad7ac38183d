/*
 * Takes mapping files through reading and then activation, with a settings file in a temporary
 * folder, and checks which account is taken and which scanner values reach the engine and the
 * search state. The accounts are read first; a Ready result goes on to activate, whose result then
 * replaces the first. A failed read has to leave the account list in the settings untouched.
 * Engine values and search profile are compared for cases that expect Ready, so their columns are
 * mere fillers in the other rows.
 */
#include "exchange/AccountActivation.h"

#include "config/Settings.h"
#include "engine/EngineState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// True when the file opened and took all the bytes. The file closes on return, so the contents can
// be read back at once.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

constexpr const char* kTwoAccounts = "<AccountMapping><Settings><Accounts>"
                                     "<Account Identifier=\"ACME01\" BaseDirectory=\"/srv/a\"/>"
                                     "<Account Identifier=\"NORTH02\" BaseDirectory=\"/srv/b\"/>"
                                     "</Accounts></Settings></AccountMapping>";

// The second account scans on a dark background and centres at 77; the machine-wide scanner values are the
// defaults.
constexpr const char* kSettings =
    "[ACCOUNT]\r\nAccount Number=2\r\nScanner_colorback2=1\r\nScanner_pixelscenter2=77\r\n";

struct ActivationCase {
    const char* name;
    const char* mapping; // null: no mapping file
    // Account numbers count from 1. Without one, the choice falls to Account Number in the
    // settings file, here 2.
    std::optional<int> number;
    AccountActivation::Result result;
    // Position in the list, counted from 0, so number 2 gives 1; -1 when no account was taken.
    int index;
    // On success: the engine's scanner values and the time reference search's first profile.
    int engineBackground;
    int engineCentring;
    const char* profile;
    // A centring value of the account replaces the profile's own marker: the second account has
    // background 1, which chooses EPSON, and 77 stands in place of 79.
    int runMarker;
};

class AccountActivationCases : public ::testing::TestWithParam<ActivationCase> {};

} // namespace

TEST_P(AccountActivationCases, ReadsTheMappingAndTakesTheAccount) {
    const ActivationCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EngineSettings engine;
    std::int32_t resolution = 200;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Settings settings;
    settings.attachEngine(engine, resolution, scaleX, scaleY);
    settings.setDataDirectories(dir.filePath("appdata"));
    // Must come before the settings file is written, because opening a QFile for writing does not
    // create missing folders.
    ASSERT_TRUE(settings.createDataDirectories());
    ASSERT_TRUE(writeFile(settings.settingsFile(), kSettings));
    const QString mappingFile = dir.filePath("AccountMapping.xml");
    if (c.mapping != nullptr) {
        ASSERT_TRUE(writeFile(mappingFile, c.mapping));
    }
    // What a failed read must leave alone: the accounts read before.
    settings.accounts().resize(1);
    settings.accounts()[0].identifier = QStringLiteral("BEFORE");

    AccountActivation accounts;
    TimeReferenceState search;
    AccountActivation::Result result = accounts.readAccounts(mappingFile, settings);
    // Ready at this point says only that the list was loaded. Numbers 0 and 3 also pass through
    // here and get NoSuchAccount from activate, after the two accounts have replaced BEFORE.
    if (result == AccountActivation::Result::Ready) {
        ASSERT_EQ(settings.accounts().size(), 2u);
        EXPECT_EQ(settings.accounts()[1].identifier, QStringLiteral("NORTH02"));
        EXPECT_TRUE(settings.accounts()[1].chartDataDirectory.startsWith(QStringLiteral("/srv/b")));
        result = accounts.activate(settings, search, c.number);
    } else {
        ASSERT_EQ(settings.accounts().size(), 1u);
        EXPECT_EQ(settings.accounts()[0].identifier, QStringLiteral("BEFORE"));
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(accounts.index(), c.index);
    if (c.result == AccountActivation::Result::MappingUnreadable) {
        EXPECT_FALSE(accounts.errorString().isEmpty());
    }
    if (c.result == AccountActivation::Result::Ready) {
        EXPECT_EQ(engine.scanner.colourBack, c.engineBackground);
        EXPECT_EQ(engine.scanner.pixelsCentre, c.engineCentring);
        EXPECT_EQ(search.scannerProfile, c.profile);
        EXPECT_EQ(search.runMarker, c.runMarker);
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Accounts, AccountActivationCases,
    ::testing::Values(
        ActivationCase{"noMapping", nullptr, std::nullopt, AccountActivation::Result::MappingMissing, -1, 0, 0, "", 0},
        ActivationCase{"damagedMapping", "<AccountMapping><Settings><Accounts><Account", std::nullopt,
                       AccountActivation::Result::MappingUnreadable, -1, 0, 0, "", 0},
        ActivationCase{"numberBeyondTheList", kTwoAccounts, 3, AccountActivation::Result::NoSuchAccount, -1, 0, 0, "",
                       0},
        ActivationCase{"numberZero", kTwoAccounts, 0, AccountActivation::Result::NoSuchAccount, -1, 0, 0, "", 0},
        // The client's activation: the selected account's own values choose the profile; the engine keeps the
        // machine-wide scanner values.
        ActivationCase{"selected", kTwoAccounts, std::nullopt, AccountActivation::Result::Ready, 1, 0, 81, "EPSON", 77},
        // chartread --account: the account's scanner values become the engine's too.
        ActivationCase{"numberGiven", kTwoAccounts, 2, AccountActivation::Result::Ready, 1, 1, 77, "EPSON", 77},
        ActivationCase{"firstAccount", kTwoAccounts, 1, AccountActivation::Result::Ready, 0, 0, 81, "PANASONIC", 81}),
    [](const ::testing::TestParamInfo<ActivationCase>& param) { return std::string(param.param.name); });
