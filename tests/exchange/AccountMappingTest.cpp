/*
 * Reads account mapping files and checks the returned number, the accounts kept and the error
 * text. The table shows that elements count by depth and attributes by position, whatever their
 * names: a fourth-level element is an account, its first attribute the identifier and its second
 * the base directory. The result is the number of accounts, 0 for a missing file or an empty list,
 * and 99 for contents that cannot be used.
 */
#include "exchange/AccountMapping.h"

#include "ExchangeFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange_test;

TEST(AccountMapping, ReadsTheExampleFile) {
    AccountMapping mapping;
    // Set to a value other than 0 so that the check below proves that reading resets the
    // selection.
    mapping.setSelectedAccount(3);
    ASSERT_EQ(mapping.ReadAccountMapping(dataFile("AccountMapping.xml")), 2);
    EXPECT_EQ(mapping.selectedAccount(), 0);
    const Taccount_record* first = mapping.account(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->identifier, "ACME01");
    EXPECT_EQ(first->baseDirectory, "/srv/corvane/accounts/ACME01");
    EXPECT_EQ(first->masterDataDirectory, "/srv/corvane/accounts/ACME01/Master Data");
    EXPECT_EQ(first->chartDataDirectory, "/srv/corvane/accounts/ACME01/Chart Data");
    EXPECT_EQ(mapping.account(1)->identifier, "NORTH02");
    EXPECT_EQ(mapping.account(2), nullptr);
    EXPECT_FALSE(mapping.hasError());
}

// A separator already at the end of the folder is not doubled; the example file's base directories
// have none and get one added.
TEST(AccountMapping, PathsBelowTheApplicationDataFolder) {
    EXPECT_EQ(AccountMapping::mappingFilePath("/data/"), "/data/CorvaneAutomaticUpload/Settings/AccountMapping.xml");
    Taccount_record account;
    account.baseDirectory = "C:\\Corvane\\ACME\\";
    AccountMapping::deriveDirectories(account);
    EXPECT_EQ(account.masterDataDirectory, "C:\\Corvane\\ACME\\Master Data");
}

struct MappingCase {
    const char* name;
    const char* xml; // nullptr: no file
    // With 99 no account is kept, not even a complete one: the truncated case has read X1 in full
    // before the document breaks off.
    qint16 result;
    QStringList identifiers;
    QStringList baseDirectories;
    // Every string contains the empty one, so rows with "" rest on the result and the two lists.
    const char* errorPart; // part of errorString(); "" when none is expected
};

class AccountMappingCases : public ::testing::TestWithParam<MappingCase> {};

TEST_P(AccountMappingCases, ResultAccountsAndReason) {
    const MappingCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("AccountMapping.xml");
    if (c.xml != nullptr) {
        ASSERT_TRUE(writeFile(path, c.xml));
    }
    AccountMapping mapping;
    EXPECT_EQ(mapping.ReadAccountMapping(path), c.result);
    QStringList identifiers;
    QStringList directories;
    for (const Taccount_record& account : mapping.accounts()) {
        identifiers << account.identifier;
        directories << account.baseDirectory;
    }
    // Whole lists are compared, so the order and number of accounts count too. In the swapped case
    // the path comes first and therefore lands among the identifiers.
    EXPECT_EQ(identifiers, c.identifiers);
    EXPECT_EQ(directories, c.baseDirectories);
    EXPECT_TRUE(mapping.errorString().contains(QString::fromUtf8(c.errorPart))) << mapping.errorString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BrokenAndOddFiles, AccountMappingCases,
    ::testing::Values(
        MappingCase{"missing", nullptr, 0, {}, {}, "does not exist"},
        MappingCase{"noAccounts", "<M><S><A/></S></M>", 0, {}, {}, ""},
        MappingCase{"swapped", "<M><S><A><Acc Dir=\"/base/x\" Id=\"X1\"/></A></S></M>", 1, {"/base/x"}, {"X1"}, ""},
        MappingCase{
            "extraAttributesIgnored", "<M><S><A><a i=\"X1\" d=\"/b\" z=\"9\"/></A></S></M>", 1, {"X1"}, {"/b"}, ""},
        // The last second-level element with accounts supplies the list; an empty one after it does not.
        MappingCase{"lastListWins",
                    "<M><S><A><a i=\"X1\" d=\"/1\"/><a i=\"X2\" d=\"/2\"/></A></S>\n"
                    "<S><A><a i=\"Y1\" d=\"/3\"/></A><A/></S></M>",
                    1,
                    {"Y1"},
                    {"/3"},
                    ""},
        MappingCase{"oneAttribute",
                    "<M>\n<S>\n<A>\n<a i=\"X1\"/>\n</A></S></M>",
                    99,
                    {},
                    {},
                    "needs an identifier and a base directory\r\n- line :: 4\r\n<a i=\"X1\"/>"},
        MappingCase{"malformed", "<M>\n<S>\n<A>\n<a i=\"X1\" d=/x/>\n</A></S></M>", 99, {}, {}, "- line :: 4"},
        MappingCase{"truncated", "<M><S><A><a i=\"X1\" d=\"/x\"/></A>", 99, {}, {}, "Premature end of document"},
        MappingCase{"empty", "", 99, {}, {}, ""}),
    [](const ::testing::TestParamInfo<MappingCase>& param) { return std::string(param.param.name); });
