/*
 * Presents a list of activities to Qt views as a flat table. The list is borrowed, not copied:
 * each request reads through the stored pointer, so after the list changes reset() must run before
 * the views ask for rows again. Cell texts come from cell(), which data() and rowText() share, so
 * both show the same values.
 */
#include "view/table/ActivityTableModel.h"

#include "activities/ActivityRow.h"
#include "activities/TRecap.h"
#include "activities/TextSource.h"

ActivityTableModel::ActivityTableModel(const TextSource& texts, QObject* parent)
    : QAbstractTableModel(parent), m_texts(texts) {}

void ActivityTableModel::setActivities(const TRecap* activities, bool hasConso) {
    // A full reset is needed because the number of columns can change along with the rows.
    beginResetModel();
    m_activities = activities;
    m_hasConso = hasConso;
    endResetModel();
}

void ActivityTableModel::reset() {
    beginResetModel();
    endResetModel();
}

TActivite* ActivityTableModel::activityAt(int row) const {
    // This check also covers data(), which passes on the row of any index, including -1 from an
    // invalid one.
    if (m_activities == nullptr || row < 0 || row >= m_activities->count()) {
        return nullptr;
    }
    return m_activities->at(row);
}

int ActivityTableModel::rowOf(const TActivite* activity) const {
    return m_activities == nullptr || activity == nullptr ? -1 : m_activities->indexOf(activity);
}

QString ActivityTableModel::kindLetter(char kind, const TextSource& texts) {
    int number = 0;
    switch (kind) {
    case 'R':
        number = 105;
        break;
    case 'T':
        number = 106;
        break;
    case 'C':
        number = 107;
        break;
    case 'D':
        number = 108;
        break;
    default:
        return {};
    }
    return QString::fromStdString(texts.text(number)).left(1).toUpper();
}

QString ActivityTableModel::cell(const TActivite& a, int column) const {
    // Handled first because the letter comes from the language texts and needs no formatted row.
    if (column == Kind) {
        return kindLetter(a.kind(), m_texts);
    }
    const ActivityRow row = activityRow(a, m_texts.timeSeparator(), m_hasConso);
    switch (column) {
    case Start:
        return QString::fromStdString(row.start);
    case Duration:
        return QString::fromStdString(row.duration);
    case Km:
        return QString::fromStdString(row.km);
    case Conso:
        return QString::fromStdString(row.conso);
    default:
        return {};
    }
}

QString ActivityTableModel::rowText(int row) const {
    const TActivite* a = activityAt(row);
    if (a == nullptr) {
        return {};
    }
    const QString blanks(4, QLatin1Char(' '));
    QString text = cell(*a, Start) + blanks + cell(*a, Duration) + blanks + cell(*a, Kind);
    if (a->isDriving()) {
        // The three-argument arg() fills all places in one pass, so a percent sign inside a cell
        // text is not taken for another place marker.
        text = QStringLiteral("%1\t%2\t%3").arg(text, cell(*a, Km), cell(*a, Conso));
    }
    return text;
}

int ActivityTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a view is asking for children of a cell, and a flat table has none.
    return parent.isValid() || m_activities == nullptr ? 0 : m_activities->count();
}

int ActivityTableModel::columnCount(const QModelIndex& parent) const {
    // Conso is the last column of the enumeration, so counting one less hides exactly that column;
    // data() and headerData() check against the same count.
    return parent.isValid() ? 0 : (m_hasConso ? ColumnCount : ColumnCount - 1);
}

QVariant ActivityTableModel::data(const QModelIndex& index, int role) const {
    const TActivite* a = activityAt(index.row());
    if (a == nullptr || index.column() < 0 || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return cell(*a, index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == Km || index.column() == Conso;
        return QVariant::fromValue(Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter));
    }
    return {};
}

QVariant ActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // "Début", "Durée", no heading over the kind letter, "Dist.", "Conso".
    static constexpr int kHeadings[ColumnCount] = {80, 81, 0, 163, 226};
    // A 0 in the table stands for a column without a heading; the empty string keeps Qt from
    // showing its default section number there.
    if (section < 0 || section >= columnCount() || kHeadings[section] == 0) {
        return QString();
    }
    return QString::fromStdString(m_texts.text(kHeadings[section]));
}
