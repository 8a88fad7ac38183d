#pragma once

#include "StartupFixture.h"

#include "engine/EngineState.h"
#include "view/TFormDisk.h"
#include "workflow/TFormLec.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

// The client on a copy of the demo installation, opened on its first scan (PENNWAY01, SCAN0001.BMP), with
// what an operator does in its windows and what Save and Next wrote.
class ClientWindowFixture : public StartupFixture {
protected:
    // A test that opens the client itself, on the account it needs, passes false.
    explicit ClientWindowFixture(bool openAtSetUp = true) : m_openAtSetUp(openAtSetUp) {}

    void SetUp() override {
        StartupFixture::SetUp();
        if (m_openAtSetUp) {
            open();
            ASSERT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0001.BMP"));
        }
    }

    // The client's windows shown on the account with this number, its first scan read as at a start.
    void open(int account = 1) {
        if (account != 1) {
            editSettings("Account Number=1", "Account Number=" + QByteArray::number(account));
        }
        m_startup = makeStartup();
        ASSERT_TRUE(m_startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
        m_lec = m_startup->mainWindow();
        m_disk = m_startup->chartWindow();
        m_lec->show();
        m_disk->show();
        m_lec->session().FirstActivation();
        m_messenger.shown.clear(); // the demo's unreadable scans were reported
        ASSERT_TRUE(m_lec->session().imageCurrent());
    }

    template <class T>
    T* find(QWidget* window, const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void pick(const char* box, const QString& text) {
        auto* combo = find<QComboBox>(m_lec, box);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Typed key by key, then left, or ended with Enter, which runs the field's exit too.
    enum class Leave { ByFocus, ByEnter };
    void retype(const char* field, const QString& text, Leave leave = Leave::ByFocus) {
        auto* edit = find<QLineEdit>(m_lec, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        if (leave == Leave::ByEnter) {
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents();
        } else {
            leaveField();
        }
    }
    // Any text, accented letters too, as an input method enters it; then left.
    void enter(const char* field, const QString& text) {
        auto* edit = find<QLineEdit>(m_lec, field);
        edit->setFocus();
        edit->setText(text);
        emit edit->textEdited(text);
        leaveField();
    }
    void leaveField() {
        find<QPushButton>(m_lec, "BtnAide")->setFocus(); // leaving the field runs its exit
        QApplication::processEvents();
    }
    QString fieldText(const char* field) { return find<QLineEdit>(m_lec, field)->text(); }
    QTabWidget* pages() { return find<QTabWidget>(m_lec, "PageCentreField"); }
    QString scans() const { return demoDir() + "/accounts/PENNWAY01/Scans"; }
    QString chartData(const char* account = "PENNWAY01") const {
        return demoDir() + "/accounts/" + QLatin1String(account) + "/Chart Data";
    }
    QStringList chartFiles(const char* account = "PENNWAY01") const {
        return QDir(chartData(account)).entryList({"*.XML"}, QDir::Files, QDir::Name);
    }
    // The chart data files written into the account's chart data directory, in name order.
    QStringList writtenCharts(const char* account = "PENNWAY01") const {
        QStringList xml;
        for (const QString& name : chartFiles(account)) {
            QFile file(QDir(chartData(account)).filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                xml << QString::fromUtf8(file.readAll());
            }
        }
        return xml;
    }
    // What a chart data file says of its driver, vehicle, places, odometers and modification, for messages.
    static QString summary(const QString& xml) {
        static const QRegularExpression parts(
            QStringLiteral("(Surname=\"[^\"]*\"|Registration=\"[^\"]*\"|<Location>[^<]*</Location>|"
                           "<Odometer>[^<]*</Odometer>|<ChartModified>.</ChartModified>)"));
        QStringList found;
        for (auto it = parts.globalMatch(xml); it.hasNext();) {
            found << it.next().captured(1);
        }
        return found.join(QLatin1Char(' '));
    }
    static std::string summaries(const QStringList& xml) {
        QStringList out;
        for (const QString& one : xml) {
            out << summary(one);
        }
        return QStringLiteral("%1 file(s): %2").arg(xml.size()).arg(out.join(QStringLiteral(" | "))).toStdString();
    }

    // One work activity corrected to availability, as the overlay's kind change does.
    void correctOneActivity() {
        TRecap& list = m_startup->state().activityList(1);
        for (int i = 0; i < list.count(); ++i) {
            if (list.at(i)->kind() == 'T') {
                list.at(i)->SetKind('D');
                m_correctedStart = list.at(i)->start();
                break;
            }
        }
        ASSERT_GE(m_correctedStart, 0);
        m_lec->session().setChartModified();
    }
    // The corrected activity as the chart data file writes it.
    QString correctedMode() const {
        return QStringLiteral("AMType=\"P\" StartTime=\"%1:%2:00\"")
            .arg(m_correctedStart / 120, 2, 10, QChar('0'))
            .arg(m_correctedStart / 2 % 60, 2, 10, QChar('0'));
    }

    std::unique_ptr<ClientStartup> m_startup;
    TFormLec* m_lec = nullptr;
    TFormDisk* m_disk = nullptr;
    int m_correctedStart = -1;

private:
    bool m_openAtSetUp;
};
