#pragma once

#include <QAbstractTableModel>
#include <QString>

class TActivite;
class TRecap;
class TextSource;

// The activity list of the current chart as table rows: start, duration, kind letter and, for driving,
// the distance and (on a chart with consumption) the consumption. The model reads the list it is given;
// reset() rebuilds the rows after the list changed.
class ActivityTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Start, Duration, Kind, Km, Conso, ColumnCount };

    explicit ActivityTableModel(const TextSource& texts, QObject* parent = nullptr);

    // The list shown (none for an empty table) and whether the chart has consumption.
    void setActivities(const TRecap* activities, bool hasConso);
    void reset();
    const TRecap* activities() const { return m_activities; }
    bool hasConso() const { return m_hasConso; }

    TActivite* activityAt(int row) const;
    int rowOf(const TActivite* activity) const;

    // The row as one text, its cells joined by tabs: "hh:mm    hh:mm    K" and, for driving, "\tkm\tconso".
    QString rowText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The capital letter of a kind: the first character of language text 105 (rest), 106 (work),
    // 107 (driving) or 108 (availability); empty for another letter.
    static QString kindLetter(char kind, const TextSource& texts);

private:
    QString cell(const TActivite& a, int column) const;

    const TextSource& m_texts;
    const TRecap* m_activities = nullptr;
    bool m_hasConso = false;
};
