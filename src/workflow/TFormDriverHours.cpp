/*
 * Shows one driver's hours over a chosen period in a dialog and puts the same report out as a PDF
 * or a print job. BtnShowClick is the centre: it has BuildDriverReport fill m_report, records
 * success in m_hasReport and lets showReport fill the tables and lists, while the PDF and print
 * paths read m_report as it was last built. The wording lives in hidden labels, so that a
 * translation reaches it like the visible captions and text() reads it back. The constructor
 * therefore creates those labels before it sets the table heads and shows the first report. A
 * print job the queue has accepted is watched by a follower that can outlive the window.
 */
#include "workflow/TFormDriverHours.h"

#include "archive/ChartArchive.h"
#include "archive/DriverReport.h"
#include "config/DialogFolder.h"
#include "config/LocaliseForm.h"
#include "print/HoursReportPainter.h"
#include "print/PrintQueue.h"
#include "workflow/checks/ChartChecks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QString hm(std::int64_t minutes) {
    return QString::fromStdString(hours::hoursText(minutes));
}

// "YYYY-MM-DD hh:mm".
QString when(hours::Minute minute) {
    return QString::fromStdString(hours::isoMinute(minute)).replace(QLatin1Char('T'), QLatin1Char(' '));
}

QDate qdate(hours::Day day) {
    const hours::CivilDate d = hours::civilDate(day);
    return {d.year, d.month, d.day};
}

// The texts the window puts together, as captions of labels never shown: a translation file gives them in
// its language with the window's captions.
constexpr std::pair<const char*, const char*> kTexts[] = {
    {"LabTitle", "Drivers' hours - %1"},
    {"LabReportTitle", "Drivers' hours"},
    {"LabHeadDate", "Date"},
    {"LabHeadWeek", "Week from"},
    {"LabHeadDriving", "Driving"},
    {"LabHeadWork", "Work"},
    {"LabHeadAvailable", "Available"},
    {"LabHeadRest", "Rest"},
    {"LabHeadNoChart", "No chart"},
    {"LabHeadCharts", "Charts"},
    {"LabNoDriver", "The master data has no driver to report on"},
    {"LabSummary", "%1 infringements, %2 days without a chart"},
    {"LabGap", "%1 to %2"},
    {"LabNone", "None"},
    {"LabImportTitle", "Import chart data files"},
    {"LabImported", "Imported from %1: %2 added, %3 replaced, %4 already there"},
    {"LabNotImported", "not imported:"},
    {"LabPdfTitle", "Save the report as PDF"},
    {"LabSaved", "Saved %1"},
    {"LabNotSaved", "The report was not saved: %1"},
    {"LabSentTo", "Sent to %1"},
    {"LabNotPrinted", "The report was not printed on %1: %2"},
    {"LabReportDays", "Mon,Tue,Wed,Thu,Fri,Sat,Sun"},
    {"LabReportDriver", "Driver: %1"},
    {"LabReportAccount", "Account: %1"},
    {"LabReportPeriod", "Period: %1 to %2"},
    {"LabReportSummary", "Infringements: %1, days without a chart: %2"},
    {"LabReportGaps", "Days without a chart (not counted as rest)"},
    {"LabReportInfringements", "Infringements"},
    {"LabReportCompensations", "Reduced weekly rests to make up"},
    // A reduced weekly rest's debt: "%1" the rest's length, "%2" what it owes, "%3" by when, "%4" when it was
    // taken.
    {"LabCompensationPaid", "Reduced weekly rest %1, %2 owed by %3: taken %4"},
    {"LabCompensationPaidLate", "Reduced weekly rest %1, %2 owed by %3: taken late, %4"},
    {"LabCompensationUnpaid", "Reduced weekly rest %1, %2 owed by %3: not taken"},
    {"LabCompensationOpen", "Reduced weekly rest %1, %2 owed by %3: still owed"},
    {"LabNoChartBetween", "(no chart from %1 to %2)"},
};

// Each rule listed here gets a hidden label in the constructor. For a rule left out, text() finds
// no label and returns an empty string, so infringementLine falls back to the wording of
// hours::describe.
constexpr hours::Rule kRules[] = {hours::Rule::ContinuousDriving, hours::Rule::DailyDriving,
                                  hours::Rule::ExtendedDays,      hours::Rule::WeeklyDriving,
                                  hours::Rule::FortnightDriving,  hours::Rule::DailyRest,
                                  hours::Rule::ReducedDailyRests, hours::Rule::WeeklyRestLate,
                                  hours::Rule::WeeklyRest,        hours::Rule::Compensation};

// The key of a rule's line in a language: "%1" the amount measured, "%2" by how much, "%3" the limit.
QString ruleKey(hours::Rule rule) {
    return LanguageKey("LabRule", hours::ruleName(rule));
}

// The table comes without columns. Their number and heads depend on the window's language, so
// showTexts sets them, and it has to run before a row is filled.
QTableWidget* totalsTable(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Fills columns 0 to 5 of a row that must already exist, since setItem needs a valid cell;
// showReport sets the row count first. The day table has a seventh column, which its caller fills.
// The table takes ownership of the items.
void fillRow(QTableWidget* table, int row, const QString& label, const hours::ActivityTotals& t) {
    const QStringList cells{label, hm(t.driving), hm(t.work), hm(t.availability), hm(t.rest), hm(t.unknown)};
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

} // namespace

// The master data is kept by reference and must outlive the window, while the account is a copy of
// its own. The order matters: hidden texts first, then the widgets, then the heads, and last the
// first report, which needs all of them.
TFormDriverHours::TFormDriverHours(const MasterData& masterData, Account account, int driverIndex, QWidget* parent)
    : QDialog(parent), m_masterData(masterData), m_account(std::move(account)) {
    setObjectName(QStringLiteral("TFormDriverHours"));
    for (const auto& [name, english] : kTexts) {
        addText(name, QString::fromLatin1(english));
    }
    for (const auto& [name, english] : kJobEndTexts) {
        addText(name, QString::fromLatin1(english));
    }
    // The rule labels start out empty. Until a translation gives them a text, infringementLine
    // uses hours::describe.
    for (const hours::Rule rule : kRules) {
        addText(ruleKey(rule), QString());
    }

    m_driver = new QComboBox(this);
    m_driver->setObjectName(QStringLiteral("CBDriver"));
    for (int i = 0; i < m_masterData.drivers().size(); ++i) {
        // The driver's index travels as the item's data, and later code reads it with currentData
        // instead of relying on the row in the box.
        m_driver->addItem(driverName(i), i);
    }
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("DateFrom"));
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("DateTo"));
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    const auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* show = new QPushButton(QStringLiteral("&Show"), this);
    show->setObjectName(QStringLiteral("BtnShow"));
    show->setDefault(true);
    auto* import = new QPushButton(QStringLiteral("&Import chart data..."), this);
    import->setObjectName(QStringLiteral("BtnImport"));
    import->setToolTip(QStringLiteral("Records the chart data files of a folder in the archive; a file already "
                                      "there is not added twice"));
    m_pdf = new QPushButton(QStringLiteral("Save as P&DF..."), this);
    m_pdf->setObjectName(QStringLiteral("BtnPdf"));
    m_print = new QPushButton(QStringLiteral("&Print..."), this);
    m_print->setObjectName(QStringLiteral("BtnPrint"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));

    auto* choice = new QHBoxLayout;
    choice->addWidget(label("LabelDriver", "Driver"));
    choice->addWidget(m_driver, 1);
    choice->addWidget(label("LabelFrom", "From"));
    choice->addWidget(m_from);
    choice->addWidget(label("LabelTo", "to"));
    choice->addWidget(m_to);
    choice->addWidget(show);

    m_days = totalsTable(this, "GridDays");
    m_weeks = totalsTable(this, "GridWeeks");
    m_weeks->setMaximumHeight(90);
    m_gaps = new QListWidget(this);
    m_gaps->setObjectName(QStringLiteral("ListGaps"));
    m_gaps->setMaximumHeight(70);
    m_infringements = new QListWidget(this);
    m_infringements->setObjectName(QStringLiteral("ListInfringements"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(import);
    buttons->addStretch(1);
    buttons->addWidget(m_pdf);
    buttons->addWidget(m_print);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_status);
    layout->addWidget(m_days, 3);
    layout->addWidget(m_weeks);
    layout->addWidget(label("LabelGaps", "Days without a chart (not counted as rest)"));
    layout->addWidget(m_gaps);
    layout->addWidget(label("LabelInfringements", "Infringements"));
    layout->addWidget(m_infringements, 2);
    layout->addLayout(buttons);
    resize(820, 640);

    connect(show, &QPushButton::clicked, this, &TFormDriverHours::BtnShowClick);
    connect(import, &QPushButton::clicked, this, &TFormDriverHours::BtnImportClick);
    connect(m_pdf, &QPushButton::clicked, this, &TFormDriverHours::BtnPdfClick);
    connect(m_print, &QPushButton::clicked, this, &TFormDriverHours::BtnPrintClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // findData gives -1 when no item carries the index, as for a driverIndex of -1, and max turns
    // that into row 0, the first driver.
    m_driver->setCurrentIndex(std::max(0, m_driver->findData(driverIndex)));
    // Connected only after the first choice is made, so that setting it does not build a report
    // before the table heads exist. The direct call to driverChosen below then builds the first
    // report once.
    connect(m_driver, &QComboBox::currentIndexChanged, this, &TFormDriverHours::driverChosen);
    showTexts();
    driverChosen();
}

// The label is a child of the window, which deletes it. It is in no layout and has to be hidden
// explicitly, or it would appear in the window's corner as soon as the window is shown. Names must
// be unique: a second label of the same name would take the first one's place in m_texts.
void TFormDriverHours::addText(const QString& name, const QString& english) {
    auto* l = new QLabel(english, this);
    l->setObjectName(name);
    l->hide();
    m_texts.insert(name, l);
}

// Reads the label at each call, so a translation counts from the next use on. An unknown name
// gives a null pointer from the hash and so an empty string, not a crash.
QString TFormDriverHours::text(const QString& name) const {
    const QLabel* l = m_texts.value(name);
    return l ? l->text() : QString();
}

// The title, the table heads, the list lines and the status were put together from the earlier
// texts, so translating the labels alone would not change them. BtnShowClick builds the report
// again for this, which also replaces whatever the status line said, such as the result of an
// import.
void TFormDriverHours::translate(const QString& translationFile) {
    LocaliseForm(this, translationFile);
    showTexts();
    BtnShowClick();
}

void TFormDriverHours::showTexts() {
    setWindowTitle(text(QStringLiteral("LabTitle")).replace(QStringLiteral("%1"), m_account.identifier));
    QStringList heads = dayHeads();
    m_days->setColumnCount(static_cast<int>(heads.size()));
    m_days->setHorizontalHeaderLabels(heads);
    // The week table has no column for chart files: of the seven day heads the last goes, which
    // leaves six, matching the six cells of fillRow. The first then becomes the week's own head.
    heads.removeLast();
    heads.first() = text(QStringLiteral("LabHeadWeek"));
    m_weeks->setColumnCount(static_cast<int>(heads.size()));
    m_weeks->setHorizontalHeaderLabels(heads);
}

// Fills the placeholders of the rule's text, then puts the time in front and the note on a missing
// chart behind. Without a text for the rule, the line of hours::describe is returned as it is,
// with no time, note or seriousness added here.
QString TFormDriverHours::infringementLine(const hours::Infringement& f) const {
    QString line = text(ruleKey(f.rule));
    if (line.isEmpty()) {
        return QString::fromStdString(hours::describe(f));
    }
    line.replace(QStringLiteral("%1"), hm(f.measured))
        .replace(QStringLiteral("%2"), hm(f.amount))
        .replace(QStringLiteral("%3"), hm(f.limit));
    line = when(f.at) + QStringLiteral("  ") + line + unseenNote(f.unseen);
    if (f.seriousness != hours::Seriousness::None) {
        line += QStringLiteral(" (%1)").arg(QString::fromLatin1(hours::seriousnessName(f.seriousness)));
    }
    return line;
}

// Used for the printed report, through reportTexts; the window's own lists do not show
// compensations. The state picks the text, and Open keeps the key set at the start.
QString TFormDriverHours::compensationLine(const hours::Compensation& c) const {
    const char* key = "LabCompensationOpen";
    switch (c.state) {
    case hours::Compensation::State::Paid:
        key = "LabCompensationPaid";
        break;
    case hours::Compensation::State::PaidLate:
        key = "LabCompensationPaidLate";
        break;
    case hours::Compensation::State::Unpaid:
        key = "LabCompensationUnpaid";
        break;
    case hours::Compensation::State::Open:
        break;
    }
    QString line = text(QString::fromLatin1(key));
    // The length of the rest is the difference of two minute counts: from 1000 to 2800 makes 1800
    // minutes, or 30 hours. A negative paidAt means there is no time of payment, so "%4" becomes
    // empty; a text without "%4" is left unchanged by that step.
    line.replace(QStringLiteral("%1"), hm(c.reducedTo - c.reducedFrom))
        .replace(QStringLiteral("%2"), hm(c.owed))
        .replace(QStringLiteral("%3"), when(c.due))
        .replace(QStringLiteral("%4"), c.paidAt < 0 ? QString() : when(c.paidAt));
    // A debt taken in time has no stretch without a chart to name.
    const bool named = c.state != hours::Compensation::State::Paid;
    return when(c.reducedFrom) + QStringLiteral("  ") + line + (named ? unseenNote(c.unseen) : QString());
}

// The note brings its own leading blank, so callers can append it directly, and an empty stretch
// adds nothing at all.
QString TFormDriverHours::unseenNote(const hours::Gap& unseen) const {
    if (unseen.empty()) {
        return {};
    }
    return QLatin1Char(' ') + text(QStringLiteral("LabNoChartBetween"))
                                  .replace(QStringLiteral("%1"), when(unseen.from))
                                  .replace(QStringLiteral("%2"), when(unseen.to));
}

// The order must match the columns: fillRow writes the label and the five amounts to columns 0 to
// 5, and showReport puts the chart files in column 6. The printed report takes its heads from here
// too.
QStringList TFormDriverHours::dayHeads() const {
    QStringList heads;
    for (const char* name : {"LabHeadDate", "LabHeadDriving", "LabHeadWork", "LabHeadAvailable", "LabHeadRest",
                             "LabHeadNoChart", "LabHeadCharts"}) {
        heads << text(QString::fromLatin1(name));
    }
    return heads;
}

HoursReportTexts TFormDriverHours::reportTexts() const {
    HoursReportTexts texts;
    texts.heads = dayHeads();
    texts.weekFrom = text(QStringLiteral("LabHeadWeek"));
    // The names are taken over only when the split gives exactly seven. A translation with six
    // names, for instance, leaves dayNames as HoursReportTexts sets it up.
    if (const QStringList days = text(QStringLiteral("LabReportDays")).split(QLatin1Char(',')); days.size() == 7) {
        texts.dayNames = days;
    }
    texts.none = text(QStringLiteral("LabNone"));
    texts.gap = text(QStringLiteral("LabGap"));
    texts.driver = text(QStringLiteral("LabReportDriver"));
    texts.account = text(QStringLiteral("LabReportAccount"));
    texts.period = text(QStringLiteral("LabReportPeriod"));
    texts.summary = text(QStringLiteral("LabReportSummary"));
    texts.gapsHeading = text(QStringLiteral("LabReportGaps"));
    texts.infringementsHeading = text(QStringLiteral("LabReportInfringements"));
    texts.compensationsHeading = text(QStringLiteral("LabReportCompensations"));
    // Both functions hold a pointer to this window, so the texts must not be kept beyond its life.
    // Here they are built afresh for each header and each PDF.
    texts.infringement = [this](const hours::Infringement& f) { return infringementLine(f); };
    texts.compensation = [this](const hours::Compensation& c) { return compensationLine(c); };
    return texts;
}

QString TFormDriverHours::accountFolder() const {
    // The archive lies in the account's folder.
    return m_account.archiveFile.isEmpty() ? QString() : QFileInfo(m_account.archiveFile).absolutePath();
}

// Trimming removes the blank left over when the surname or the forename is empty. An index without
// a record gives an empty name.
QString TFormDriverHours::driverName(int index) const {
    const Tdriver_record* d = m_masterData.driver(index);
    return d == nullptr ? QString() : (d->surname + QLatin1Char(' ') + d->forename).trimmed();
}

// Sets the period to a whole week and builds the report. It runs once from the constructor and
// then at each change of driver, so dates the operator had entered are replaced.
void TFormDriverHours::driverChosen() {
    // The week of the driver's latest chart in the archive (this week when there is none).
    const int index = m_driver->currentData().toInt();
    const Tdriver_record* d = m_masterData.driver(index);
    QDate latest = QDate::currentDate();
    if (d != nullptr && QFileInfo::exists(m_account.archiveFile)) {
        ChartArchive archive(m_account.archiveFile);
        // The range is wide enough to ask for the driver's charts of any date. Taking back() as
        // the latest relies on driverCharts returning them in order of date.
        if (const auto charts = archive.driverCharts(d->refId, index, QDate(1900, 1, 1), QDate(9999, 12, 31));
            charts && !charts->empty()) {
            latest = charts->back().date;
        }
    }
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. A Wednesday gives 1 - 3 = -2, two days
    // back to Monday, and a Sunday gives -6, the Monday of the same week. Six days on from that
    // Monday is the Sunday that ends the period.
    const QDate monday = latest.addDays(1 - latest.dayOfWeek());
    m_from->setDate(monday);
    m_to->setDate(monday.addDays(6));
    // The date fields are not connected to anything, so setting them does not build the report; it
    // has to be asked for.
    BtnShowClick();
}

// Builds the report for the driver and dates now in the fields. Every path ends in showReport, so
// a failure also empties the tables and disables the PDF and print buttons.
void TFormDriverHours::BtnShowClick() {
    const int index = m_driver->currentData().toInt();
    const Tdriver_record* d = m_masterData.driver(index);
    // Cleared first, so that the path without a driver cannot leave an earlier report marked as
    // valid.
    m_hasReport = false;
    if (d == nullptr) {
        showStatus(text(QStringLiteral("LabNoDriver")), true);
    } else {
        const DriverReportRequest request{m_account.archiveFile, d->refId,       index,
                                          driverName(index),     m_from->date(), m_to->date()};
        QString error;
        m_hasReport = BuildDriverReport(request, m_report, error);
        if (!m_hasReport) {
            showStatus(error, true);
        } else {
            // The second number counts the days with no chart file at all: seven days of which
            // five have files give 2. It can differ from the number of lines in the gap list,
            // which come from the report's gaps, each with a start and an end.
            showStatus(text(QStringLiteral("LabSummary"))
                           .arg(m_report.infringements.size())
                           .arg(std::count_if(m_report.days.begin(), m_report.days.end(),
                                              [](const hours::DayReport& day) { return day.files.empty(); })),
                       false);
        }
    }
    showReport();
}

void TFormDriverHours::showReport() {
    // After a failed build m_report may still hold earlier data, so an empty report is shown in
    // its place and the tables and lists end up cleared.
    const hours::Report empty;
    const hours::Report& r = m_hasReport ? m_report : empty;
    m_days->setRowCount(static_cast<int>(r.days.size()));
    for (int i = 0; i < static_cast<int>(r.days.size()); ++i) {
        const hours::DayReport& day = r.days[static_cast<std::size_t>(i)];
        fillRow(m_days, i, qdate(day.day).toString(QStringLiteral("ddd yyyy-MM-dd")), day.totals);
        QStringList files;
        for (const std::string& f : day.files) {
            files << QString::fromStdString(f);
        }
        // Column 6 is the last of dayHeads, the chart files. fillRow stops at column 5, so this
        // cell is set here.
        m_days->setItem(i, 6, new QTableWidgetItem(files.join(QStringLiteral(", "))));
    }
    m_weeks->setRowCount(static_cast<int>(r.weeks.size()));
    for (int i = 0; i < static_cast<int>(r.weeks.size()); ++i) {
        const hours::WeekReport& week = r.weeks[static_cast<std::size_t>(i)];
        fillRow(m_weeks, i, qdate(week.monday).toString(QStringLiteral("yyyy-MM-dd")), week.totals);
    }
    m_gaps->clear();
    for (const hours::Gap& g : r.gaps) {
        m_gaps->addItem(
            text(QStringLiteral("LabGap"))
                .arg(QString::fromStdString(hours::isoMinute(g.from)).replace(QLatin1Char('T'), QLatin1Char(' ')),
                     QString::fromStdString(hours::isoMinute(g.to)).replace(QLatin1Char('T'), QLatin1Char(' '))));
    }
    m_infringements->clear();
    for (const hours::Infringement& f : r.infringements) {
        m_infringements->addItem(infringementLine(f));
    }
    // "None" is a result and appears only when a report was built. After a failure the list stays
    // empty, so that it does not read as a period without infringements.
    if (m_hasReport && r.infringements.empty()) {
        m_infringements->addItem(text(QStringLiteral("LabNone")));
    }
    m_pdf->setEnabled(m_hasReport);
    m_print->setEnabled(m_hasReport);
}

// The parameter hides the member function text() in here, so callers look up the wording before
// the call. The empty style sheet takes the red of an earlier error off again.
void TFormDriverHours::showStatus(const QString& text, bool error) {
    m_status->setText(text);
    m_status->setStyleSheet(error ? QStringLiteral("color: #c00000") : QString());
}

QStringList TFormDriverHours::header() const {
    return HoursReportHeader(m_report, m_account.identifier, reportTexts());
}

void TFormDriverHours::BtnImportClick() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, text(QStringLiteral("LabImportTitle")), DialogStart({m_account.chartDataDirectory, accountFolder()}));
    if (!folder.isEmpty()) {
        importFolder(folder);
    }
}

// Can be called without the folder dialog. The chosen period stays as it is, so imported charts of
// other weeks show only once the dates are changed.
void TFormDriverHours::importFolder(const QString& folder) {
    ChartArchive archive(m_account.archiveFile);
    const ChartArchive::ImportSummary summary = archive.importFolder(folder);
    // The report is shown before the import's result is written, because BtnShowClick sets the
    // status line itself and would overwrite it.
    BtnShowClick();
    QString status =
        text(QStringLiteral("LabImported")).arg(folder).arg(summary.added).arg(summary.replaced).arg(summary.unchanged);
    if (!summary.failures.isEmpty()) {
        status += QStringLiteral("; ") + text(QStringLiteral("LabNotImported")) + QLatin1Char(' ') +
                  summary.failures.join(QStringLiteral("; "));
    }
    // A single file that failed is enough to show the line as an error, even when others were
    // added; the counts in the text still tell what was recorded.
    showStatus(status, !summary.failures.isEmpty());
}

void TFormDriverHours::BtnPdfClick() {
    const QString path = QFileDialog::getSaveFileName(this, text(QStringLiteral("LabPdfTitle")),
                                                      DialogStart({accountFolder()}, QStringLiteral("hours.pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty()) {
        saveAsPdf(path);
    }
}

// Writes m_report as last built: dates changed since then without Show are not in the PDF. An
// empty string from WriteHoursReportPdf means success. Without a report it returns false and
// leaves the status line alone.
bool TFormDriverHours::saveAsPdf(const QString& path) {
    if (!m_hasReport) {
        return false;
    }
    const QString error =
        WriteHoursReportPdf(path, m_report, text(QStringLiteral("LabReportTitle")), header(), reportTexts());
    showStatus(error.isEmpty() ? text(QStringLiteral("LabSaved")).arg(path)
                               : text(QStringLiteral("LabNotSaved")).arg(error),
               !error.isEmpty());
    return error.isEmpty();
}

void TFormDriverHours::BtnPrintClick() {
    if (!m_hasReport) {
        return;
    }
    // The printer object only carries the choices made in the dialog. Nothing is painted on it,
    // since the pages come from WriteHoursReportPdf.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString title = text(QStringLiteral("LabReportTitle"));
    // Writes the report to the path it is given and returns the error text, empty on success. It
    // reads the window's members and so is meant for use during the call below, not to be kept.
    const auto render = [this, title](const QString& path) {
        return WriteHoursReportPdf(path, m_report, title, header(), reportTexts());
    };
    // When the dialog is set to print to a PDF file, the report is saved there directly. No print
    // job arises, so there is nothing to send or follow, and saveAsPdf tells the outcome.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        saveAsPdf(printer.outputFileName());
        return;
    }
    // Handed to the print system as a finished PDF, so that a refused job is told, not passed over.
    PrintJob job;
    job.printer = printer.printerName();
    job.title = title;
    job.copies = printer.copyCount();
    job.duplex = printer.duplex() != QPrinter::DuplexNone;
    const PrintOutcome outcome = PrintThroughQueue(PrintQueue(), job, render);
    // A job taken and withdrawn at once (its printer is stopped) is told in the window's language.
    const QString why =
        outcome.end ? DescribeJobEnd(*outcome.end, [this](const char* key) { return text(QString::fromLatin1(key)); })
                    : outcome.reason;
    showStatus(outcome.accepted ? text(QStringLiteral("LabSentTo")).arg(job.printer)
                                : text(QStringLiteral("LabNotPrinted")).arg(job.printer, why),
               !outcome.accepted);
    // Following needs the job's id. A job accepted without one is reported as sent and not watched
    // further.
    if (outcome.accepted && !outcome.jobId.isEmpty()) {
        followJob(job.printer, outcome.jobId);
    }
}

void TFormDriverHours::followJob(const QString& printer, const QString& jobId) {
    // The window may be closed long before the job ends: the follower belongs to the window it was opened from
    // and takes the texts it needs with it.
    QObject* keeper = parent() != nullptr ? parent() : QCoreApplication::instance();
    QHash<QString, QString> texts;
    for (const auto& [name, english] : kJobEndTexts) {
        texts.insert(QString::fromLatin1(name), text(QString::fromLatin1(name)));
    }
    const QString notPrinted = text(QStringLiteral("LabNotPrinted"));
    const QString title = windowTitle();
    // Guarded pointers turn null when their widget is deleted, which lets the handler below test
    // whether the window and its owner still exist.
    const QPointer<TFormDriverHours> form(this);
    const QPointer<QWidget> owner(parentWidget());
    auto* follower = new PrintJobFollower(std::make_shared<PrintQueue>(), printer, jobId, {}, keeper);
    // The handler may run after this window is deleted, so it works on copies and must not call
    // members such as text() on this. A use of a member here would capture the raw pointer without
    // any notice.
    connect(follower, &PrintJobFollower::ended, keeper, [=](const JobEnd& end) {
        const QString message = notPrinted.arg(
            printer, DescribeJobEnd(end, [&texts](const char* key) { return texts.value(QString::fromLatin1(key)); }));
        if (form) {
            form->showStatus(message, true);
        }
        // The message box belongs to this window while it exists, even closed, and otherwise to
        // its owner; with both gone it has no parent.
        QMessageBox::warning(form ? form.data() : owner.data(), title, message);
    });
    // Started only after the connection is made, so that an end reported at once is not missed.
    follower->start();
}
