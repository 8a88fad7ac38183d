#pragma once

#include "exchange/MasterData.h"
#include "hours/HoursReport.h"
#include "print/HoursReportPainter.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// The driver report window: a driver of the account and a period, the days and weeks with their totals,
// the days without a chart and the infringements, from the account's chart archive; printed or saved as PDF
// in the chart report's look.
class TFormDriverHours : public QDialog {
    Q_OBJECT
public:
    struct Account {
        QString identifier;
        QString archiveFile;
        QString chartDataDirectory; // where the import looks first
    };
    // driverIndex: the driver shown first (the main window's choice), -1 for the first one.
    TFormDriverHours(const MasterData& masterData, Account account, int driverIndex, QWidget* parent = nullptr);

    const hours::Report& report() const { return m_report; }
    // The window in the language of a translation file (its captions and the texts it puts together).
    void translate(const QString& translationFile);
    bool hasReport() const { return m_hasReport; }

public slots:
    // The report of the chosen driver and period.
    void BtnShowClick();
    // Records every chart data file of a folder in the archive and shows the report again.
    void importFolder(const QString& folder);
    // Writes the report as a PDF; false (the reason shown) when it cannot.
    bool saveAsPdf(const QString& path);

private slots:
    void BtnImportClick();
    void BtnPdfClick();
    void BtnPrintClick();
    void driverChosen();

private:
    void showReport();
    void showStatus(const QString& text, bool error);
    // Tells the operator when a job the print system accepted ends without printing.
    void followJob(const QString& printer, const QString& jobId);
    QString driverName(int index) const;
    // The account's folder, where its reports are saved first.
    QString accountFolder() const;
    QStringList header() const;
    // The heads of the day table (the week table's are the same without the last, "Week from" first).
    QStringList dayHeads() const;
    // The words of the printed report in the window's language.
    HoursReportTexts reportTexts() const;
    void addText(const QString& name, const QString& english);
    // A text of the window in its language.
    QString text(const QString& name) const;
    void showTexts();
    QString infringementLine(const hours::Infringement& f) const;
    QString compensationLine(const hours::Compensation& c) const;
    // " (no chart from ... to ...)" after a line, or nothing when the stretch is empty.
    QString unseenNote(const hours::Gap& unseen) const;

    const MasterData& m_masterData;
    Account m_account;
    hours::Report m_report;
    bool m_hasReport = false;

    QHash<QString, QLabel*> m_texts;
    QComboBox* m_driver = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTableWidget* m_days = nullptr;
    QTableWidget* m_weeks = nullptr;
    QListWidget* m_gaps = nullptr;
    QListWidget* m_infringements = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_print = nullptr;
};
