/*
 * Runs DialogStart on lists mixing existing, missing and unusable folders, then with a file name
 * as second argument. The folders are made in a temporary directory, so every expected path is
 * built from that or from the user's home.
 */
#include "config/DialogFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file dialog opens in the first folder given that exists, else in the home folder: never in the working
// folder, whatever the settings hold.
TEST(DialogStart, OpensInTheFirstFolderThatExistsElseAtHome) {
    const QTemporaryDir account;
    ASSERT_TRUE(QDir(account.path()).mkdir(QStringLiteral("Chart Data")));
    const QString chartData = account.filePath(QStringLiteral("Chart Data"));
    const QString missing = account.filePath(QStringLiteral("gone"));
    const QString aFile = account.filePath(QStringLiteral("file"));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        QStringList folders;
        QString expected;
    };
    // The third row passes over an empty string, a string of blanks and a path that exists but is
    // a file, and takes its fourth entry.
    for (const Case& c : {Case{{chartData, account.path()}, chartData}, Case{{missing, account.path()}, account.path()},
                          Case{{QString(), QStringLiteral("  "), aFile, account.path()}, account.path()},
                          Case{{QStringLiteral("relative/not/here")}, QDir::homePath()}, Case{{}, QDir::homePath()}}) {
        EXPECT_EQ(DialogStart(c.folders), c.expected) << c.folders.join(QStringLiteral(" | ")).toStdString();
    }
    // With a file name the result is the chosen folder joined with that name, also when the choice
    // falls back to home.
    EXPECT_EQ(DialogStart({missing}, QStringLiteral("hours.pdf")), QDir(QDir::homePath()).filePath("hours.pdf"));
    EXPECT_EQ(DialogStart({account.path()}, QStringLiteral("hours.pdf")),
              account.filePath(QStringLiteral("hours.pdf")));
}

} // namespace
